// Speed of the WebAssembly build in node beside the native library capped at
// 128-bit vectors (KIVREL_SIMD=sse4) on one thread: five rows, the same calls
// on the same pictures (bench/wasm/native.c), best of REPEATS runs each.
//   node bench/wasm/bench.mjs [WIDTHxHEIGHT] [REPEATS]
// Needs scripts/build-wasm.sh and a native release build in build/
// (KIVREL_NATIVE_BUILD names another). Timings are noisy on a shared machine.
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const dist = process.env.KIVREL_WASM_DIST || path.join(root, "build-wasm/dist");
const [W, H] = (process.argv[2] || "4000x3000").split("x").map(Number);
const REPEATS = Number(process.argv[3] || 5);

// Native side.
const build = process.env.KIVREL_NATIVE_BUILD || path.join(root, "build");
const exe = path.join(dist, "..", "native_bench");
const libs = spawnSync("pkg-config", ["--libs", "tbb", "libhwy"], { encoding: "utf8" }).stdout.trim();
const cc = spawnSync("sh", ["-c", `cc -std=c99 -O2 -o "${exe}" "${here}/native.c" -I"${root}/include" ` +
  `"${build}/libkivrel.a" ${libs} -lstdc++ -lm`], { encoding: "utf8" });
if (cc.status !== 0) throw new Error(cc.stderr);
const nat = spawnSync(exe, [String(W), String(H), String(REPEATS)], { encoding: "utf8",
  env: { ...process.env, KIVREL_SIMD: "sse4", KIVREL_THREADS: "1" } });
if (nat.status !== 0) throw new Error(nat.stderr);
const native = Object.fromEntries(nat.stdout.trim().split("\n").map((l) => l.split(" ")));

// WebAssembly side.
const { default: createKivrel } = await import(path.join(dist, "kivrel.js"));
const k = await createKivrel({ wasmBinary: fs.readFileSync(path.join(dist, "kivrel.wasm")) });
const F24 = k.PixelFormat.Format24bppRgb;
function fill(b, seed) {
  const p = b.pixels, w = b.width, h = b.height, s = b.stride;
  for (let y = 0; y < h; ++y)
    for (let i = 0; i < s; ++i) {
      let v;
      if (seed) {
        seed ^= seed << 13; seed >>>= 0; seed ^= seed >>> 17; seed ^= seed << 5; seed >>>= 0;
        v = seed >>> 24;
      } else {
        const x = Math.trunc(i / 3);
        v = x >= w ? 0 : i % 3 === 0 ? Math.trunc(y * 255 / h) : i % 3 === 1 ? Math.trunc(x * 255 / w) : 128;
      }
      p[y * s + i] = v;
    }
}
const src = new k.Bitmap(W, H, F24), work = new k.Bitmap(W, H, F24), des = new k.Bitmap(W, H, F24);
const mx = new Float32Array(W * H), my = new Float32Array(W * H);
const rows = [
  ["hsl", "ApplayHSL", () => k.ApplayHSL(work, 30, -20, 10, null)],
  ["median5x5", "AppalyMedianFilter 5x5", () => k.AppalyMedianFilter(src, des, 5, 5)],
  ["boxblur9", "FastRegularBlurImage 9", () => k.FastRegularBlurImage(work, 0, 0, W, H, 9)],
  ["wand", "MagicWandSelectBrightness", () => k.MagicWandSelectBrightness(des, src, W >> 1, H >> 1, 120, 25, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0)],
  ["bilinear", "Matrix_RenderToOutputBMP (bilinear, swirl)", () => k.Matrix_RenderToOutputBMP(src, des, mx, my, W, H, 1)],
];
console.log(`${W}x${H}, best of ${REPEATS}; native: ${native.target} target, ${native.threads} thread`);
console.log("| row | wasm (node) ms | native sse4, 1 thread ms | ratio |");
console.log("| --- | ---: | ---: | ---: |");
for (const [key, label, run] of rows) {
  let best = Infinity;
  for (let r = 0; r < REPEATS; ++r) {
    fill(src, key === "wand" ? 0 : 12345);
    work.pixels.set(src.pixels);
    des.pixels.fill(0);
    if (key === "bilinear") {
      k.Matrix_FillDefualtTransform(mx, my, W, H);
      k.Matrix_AddSwirlTransform(mx, my, W, H, W, H, 40, 0, 0, 1, 0, 1);
    }
    const t = performance.now();
    run();
    best = Math.min(best, performance.now() - t);
  }
  const n = Number(native[key]);
  console.log(`| ${label} | ${best.toFixed(1)} | ${n.toFixed(1)} | ${(best / n).toFixed(2)} |`);
}
