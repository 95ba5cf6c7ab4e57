// The editor page in a real browser: Debian's chromium, headless, driven by
// playwright-core (no browser downloaded). The page is served from the dist
// folder by python3 -m http.server on 127.0.0.1 as the README says. The
// test makes its pictures, opens one, moves the hue slider, clicks the
// magic wand, blends a second picture, warps, undoes, downloads, drops a
// picture on the page, and after each step compares
// the canvas with what the native library gives for the same calls (the
// calls the worker reports, replayed by the native runner). It saves a
// screenshot into the build folder.
//
//   node --test web/tests/   (after scripts/build-wasm.sh and a native build in build/)
import test from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { spawn, spawnSync } from "node:child_process";
import { chromium } from "playwright-core";
import { DIST, loadOperations, nativeRunner, pictureByte } from "../../wasm/tests/cases.mjs";

const CHROMIUM = process.env.KIVREL_CHROMIUM || "/usr/bin/chromium";
const F24 = 0x21808;
const W = 321, H = 201;          // the photo: odd width, padded 24-bit rows
const W2 = 250, H2 = 160;        // the picture blended in

// The test picture as RGBA (the native runner's picture, seed 0).
function rgba(w, h) {
  const d = new Uint8ClampedArray(w * h * 4);
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4;
      d[i] = pictureByte(w, h, x, y, 2);
      d[i + 1] = pictureByte(w, h, x, y, 1);
      d[i + 2] = pictureByte(w, h, x, y, 0);
      d[i + 3] = 255;
    }
  return d;
}

function fnvRows(data, w, h) {
  // The canvas (RGBA) hashed as the runner hashes a 24-bit image (BGR rows).
  let hash = 2166136261;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4;
      for (const v of [data[i + 2], data[i + 1], data[i]]) hash = Math.imul(hash ^ v, 16777619) >>> 0;
    }
  return hash.toString(16).padStart(8, "0");
}

async function serve(dir) {
  const server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", dir],
                       { stdio: ["ignore", "pipe", "pipe"] });
  const port = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolve(Number(m[1]));
    });
    server.on("exit", (code) => reject(new Error(`http.server exited with ${code}`)));
  });
  return { url: `http://127.0.0.1:${port}/`, stop: () => server.kill() };
}

test("the editor page gives the native library's pixels", { timeout: 180000 }, async (t) => {
  assert.ok(fs.existsSync(CHROMIUM), `${CHROMIUM} (Debian's chromium) is needed`);
  const server = await serve(DIST);
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true,
                                          args: ["--no-sandbox"] });
  t.after(async () => { await browser.close(); server.stop(); });
  const page = await browser.newPage({ viewport: { width: 1000, height: 940 } });
  page.setDefaultTimeout(90000);  // a loaded 2-core machine compiles the module slowly
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.goto(server.url);
  await page.waitForSelector('body[data-busy="0"]');

  const operations = loadOperations();
  const cName = (name, arity) => operations.find((o) => o.name === name &&
    o.params.filter((p) => p[1] !== "out").length === arity).c.slice(1);
  const script = [];             // the native replay
  let done = 0;
  const idle = async () => {
    await page.waitForFunction((n) => window.kivrelLog.length >= n && document.body.dataset.busy === "0",
                               done + 1);
    const log = await page.evaluate(() => window.kivrelLog);
    const fresh = log.slice(done);
    done = log.length;
    for (const entry of fresh) assert.ok(entry.ok, `${entry.type}: ${entry.error}`);
    return fresh;
  };
  // A library call of the worker as a runner command: its bitmaps and arrays
  // become the runner's images and buffers given in order.
  const replay = (c, images, buffers = []) => {
    let i = 0, b = 0;
    const words = c.args.map((a) => (a === "bitmap" ? images[i++] : typeof a === "string" && a.startsWith("array(")
      ? buffers[b++] : String(a)));
    script.push(`call ${cName(c.name, c.args.length)} ${words.join(" ")}`);
  };
  const shown = (calls) => {
    // What the worker shows: the picture (image 0), outlined when a selection (image 2) exists.
    const outline = calls.find((c) => c.name === "SelectionDetect");
    if (!outline) { script.push("hash 0"); return; }
    script.push("copy 3 0");
    replay(outline, [2, 3]);
    script.push("hash 3");
  };
  const canvasHash = async () => {
    const { w, h, data } = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      return { w: c.width, h: c.height, data: Array.from(c.getContext("2d").getImageData(0, 0, c.width, c.height).data) };
    });
    return fnvRows(data, w, h);
  };
  const pngOf = async (w, h) => Buffer.from(await page.evaluate(async ([w, h, pixels]) => {
    const c = new OffscreenCanvas(w, h);
    c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(pixels), w, h), 0, 0);
    const blob = await c.convertToBlob({ type: "image/png" });
    return Array.from(new Uint8Array(await blob.arrayBuffer()));
  }, [w, h, Array.from(rgba(w, h))]));
  const steps = [];

  // Open the picture (file input).
  await page.setInputFiles("#open", { name: "test.png", mimeType: "image/png", buffer: await pngOf(W, H) });
  await idle();
  script.push(`image 0 ${W} ${H} ${F24} 0`);
  shown([]);
  steps.push(["open", await canvasHash()]);

  // Move the hue slider (a preview while it moves, then the value it stops at).
  await page.fill("#hue", "40");  // a range input: input and change events
  for (const entry of await idle()) {
    for (const c of entry.calls.filter((c) => c.name === "ApplayHSL")) {
      assert.deepEqual(c.args.slice(1), [40, 0, 0], "the hue slider's value");
      script.push("copy 1 0");  // each preview starts from the picture before the move
      replay(c, [1]);
    }
  }
  // Both previews started from the same picture: the last one is the picture.
  script.push("copy 0 1");
  shown([]);
  steps.push(["hue slider", await canvasHash()]);

  // The magic wand: tolerance, then a click inside the disc.
  await page.fill("#tol", "30");
  await page.click("#canvas", { position: { x: Math.floor(W / 2) + 0.5, y: Math.floor(H / 2) + 0.5 } });
  let calls = (await idle()).flatMap((e) => e.calls);
  const wand = calls.find((c) => c.name === "MagicWandSelectBrightness");
  assert.equal(wand.args[5], 30, "the tolerance slider's value");
  // The pixel clicked (layout may round the canvas's place by a pixel).
  assert.ok(Math.abs(wand.args[2] - Math.floor(W / 2)) <= 1 && Math.abs(wand.args[3] - Math.floor(H / 2)) <= 1,
            `clicked at ${wand.args.slice(2, 4)}`);
  script.push(`image 2 ${W} ${H} ${F24} -1`);
  replay(wand, [2, 0]);
  shown(calls);
  steps.push(["magic wand", await canvasHash()]);

  // Blend a second picture (drawn through the selection) with a blend mode.
  await page.setInputFiles("#second", { name: "second.png", mimeType: "image/png", buffer: await pngOf(W2, H2) });
  await page.waitForFunction(() => !document.getElementById("blend").disabled);
  await page.selectOption("#mode", String(21));
  await page.click("#blend");
  calls = (await idle()).flatMap((e) => e.calls);
  script.push(`image 4 ${W2} ${H2} ${F24} 0`);
  replay(calls.find((c) => c.name === "KivAlphaMaskBlt24_WithZoom"), [0, 0, 4, 2]);
  shown(calls);
  steps.push(["blend", await canvasHash()]);
  script.push("hash 0");  // the picture alone, for the download below

  // Warp: swirl through the maps, bilinear rendering.
  await page.selectOption("#warp-kind", "swirl");
  await page.click("#warp");
  calls = (await idle()).flatMap((e) => e.calls);
  script.push(`buffer 0 f32 ${W * H} ${"0 ".repeat(W * H).trim()}`);
  script.push(`buffer 1 f32 ${W * H} ${"0 ".repeat(W * H).trim()}`);
  replay(calls.find((c) => c.name === "Matrix_FillDefualtTransform"), [], [0, 1]);
  replay(calls.find((c) => c.name === "Matrix_AddSwirlTransform"), [], [0, 1]);
  script.push(`image 5 ${W} ${H} ${F24} -1`);
  replay(calls.find((c) => c.name === "Matrix_RenderToOutputBMP"), [0, 5], [0, 1]);
  script.push("copy 0 5");
  shown(calls);
  steps.push(["warp", await canvasHash()]);
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.screenshot({ path: path.join(DIST, "..", "editor.png") });

  // Undo brings back the blended picture; the download is the picture
  // without the outline, as a PNG.
  await page.click("#undo");
  await idle();
  steps.push(["undo", await canvasHash()]);
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
  await idle();
  const png = fs.readFileSync(await download.path());
  const { w, h, data } = await page.evaluate(async (bytes) => {
    const b = await createImageBitmap(new Blob([new Uint8Array(bytes)], { type: "image/png" }),
                                      { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const c = new OffscreenCanvas(b.width, b.height);
    const g = c.getContext("2d");
    g.drawImage(b, 0, 0);
    return { w: b.width, h: b.height, data: Array.from(g.getImageData(0, 0, b.width, b.height).data) };
  }, Array.from(png));
  steps.push(["download", fnvRows(data, w, h)]);

  // Drag and drop: the second picture dropped on the stage opens as the picture.
  const second = await pngOf(W2, H2);
  const transfer = await page.evaluateHandle((bytes) => {
    const t = new DataTransfer();
    t.items.add(new File([new Uint8Array(bytes)], "dropped.png", { type: "image/png" }));
    return t;
  }, Array.from(second));
  await page.dispatchEvent("#stage", "drop", { dataTransfer: transfer });
  await idle();
  script.push(`image 6 ${W2} ${H2} ${F24} 0`, "hash 6");
  steps.push(["drop", await canvasHash()]);

  const r = spawnSync(nativeRunner(), [], { input: script.join("\n") + "\n", encoding: "utf8", maxBuffer: 1 << 26 });
  assert.equal(r.status, 0, r.stderr);
  // "hash" lines: " ID HASH"; call lines start with "status".
  const native = r.stdout.split("\n").filter((l) => l.startsWith(" ")).map((l) => l.trim().split(" ")[1]);
  // Hashes: open, hue, wand, blend, the blended picture alone, warp, dropped.
  const expected = [native[0], native[1], native[2], native[3], native[5], native[3], native[4], native[6]];
  assert.deepEqual(steps.map(([name, hash]) => `${name} ${hash}`),
                   steps.map(([name], i) => `${name} ${expected[i]}`));
  assert.equal(new Set(steps.slice(0, 5).map(([, h]) => h)).size, 5, "every step changed the picture");

  const times = await page.locator("#log li").allTextContents();
  assert.ok(times.some((t) => /ms/.test(t)), "the time of each operation is shown");
  assert.deepEqual(errors, []);
});
