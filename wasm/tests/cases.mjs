// Calls of every operation of the table with the defaults the table gives
// (as the kivrel tool would make them), run two ways: through the
// JavaScript API of the WebAssembly module, and as a script for the native
// runner (wasm/generated/native_runner.c over the native library's C
// interface). Both print one line per call in the same form: status, result,
// out values, hashes of the maps and images the call was given.
import fs from "node:fs";
import path from "node:path";
import { spawnSync } from "node:child_process";
import { fileURLToPath } from "node:url";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const DIST = process.env.KIVREL_WASM_DIST || path.join(ROOT, "build-wasm/dist");

// The operation list of the build (as the runtime sees it).
export function loadOperations() {
  const text = fs.readFileSync(path.join(ROOT, "wasm/generated/operations.js"), "utf8");
  return new Function(text + "\nreturn KIVREL_OPERATIONS;")();
}

export async function loadKivrel() {
  const { default: createKivrel } = await import(path.join(DIST, "kivrel.js"));
  return createKivrel({ wasmBinary: fs.readFileSync(path.join(DIST, "kivrel.wasm")) });
}

// ---- pictures (as in the native runner) ------------------------------------------------------
function step(s) {
  s ^= s << 13; s >>>= 0;
  s ^= s >>> 17;
  s ^= s << 5; s >>>= 0;
  return s;
}

export function pictureByte(w, h, x, y, channel) {
  const dx = 2 * x - w, dy = 2 * y - h, r = Math.trunc((w < h ? w : h) * 2 / 3);
  if (x >= w) return 0;
  switch (channel) {
    case 0: return Math.trunc(y * 255 / (h > 1 ? h - 1 : 1)) & 255;
    case 1: return Math.trunc(x * 255 / (w > 1 ? w - 1 : 1)) & 255;
    case 2: return (dx * dx + dy * dy < r * r ? 220 : (x * 7 + y * 3) & 63);
    default: return 255;
  }
}

// Fills a Bitmap as the runner's "image" command does.
export function fillImage(bitmap, seed) {
  const w = bitmap.width, h = bitmap.height, stride = bitmap.stride;
  const bytes = ((bitmap.format >> 8) & 0xFF) / 8;
  const p = bitmap.pixels;
  let s = seed >>> 0;
  for (let y = 0; y < h; ++y)
    for (let i = 0; i < stride; ++i) {
      let v;
      if (seed > 0) { s = step(s); v = s >>> 24; }
      else if (seed < 0) v = -1 - seed;
      else v = pictureByte(w, h, Math.trunc(i / bytes), y, i % bytes);
      p[y * stride + i] = v;
    }
}

// ---- the calls ---------------------------------------------------------------------------------
const PICTURES = { "@picture": 0, "@sprite": 11, "@mask": 0, "@selection": 0, "@white": -256,
                   "@black": -1, "@gradient": 0 };

function dollar(text, W, H) {
  // $W, $H and arithmetic on them ($W*3/4, $H-1): integers, as the tool has them.
  const expr = text.replace(/\$W/g, String(W)).replace(/\$H/g, String(H));
  if (!/^[-+*/() 0-9.]+$/.test(expr)) return null;
  return Math.trunc(Function(`return (${expr});`)());
}

function valueOf(p, def, W, H) {
  const kind = p[1];
  if (def === undefined || def === null) return kind === "float" ? 1 : 0;
  if (def === "white") return 0xFFFFFFFF;
  if (def === "black") return 0xFF000000;
  if (/^#[0-9a-fA-F]{6}$/.test(def)) return (0xFF000000 | parseInt(def.slice(1), 16)) >>> 0;
  const v = def.includes("$") ? dollar(def, W, H) : Number(def);
  if (v === null || Number.isNaN(v)) throw new Error(`no value for ${p[0]} = ${def}`);
  return kind === "float" ? Math.fround(v) : Math.trunc(v);
}

function tableValues(def, count, element, W) {
  const out = [];
  for (let i = 0; i < count; ++i) {
    let v;
    if (element === "float") {
      if (def === "box") v = 1;
      else if (def === "gauss") v = [1, 4, 6, 4, 1][i % 5] * [1, 4, 6, 4, 1][Math.trunc(i / 5) % 5];
      else if (def === "emboss") v = (i % 3) - 1;
      else v = Math.fround(((i * 2654435761) >>> 24) * (W / 200));  // maps: in and out of range
    } else if (def === "identity") v = i & 255;
    else if (def === "invert") v = 255 - (i & 255);
    else if (def && def.startsWith("gamma:"))
      v = Math.round(255 * Math.pow((i & 255) / 255, 1 / Number(def.slice(6))));
    else v = (i * 2654435761) >>> 24;
    out.push(element === "float" ? Math.fround(v) : v & 255);
  }
  return out;
}

// One call of op with the table's defaults on a W x H main picture of the
// given format: { op, images: [[w, h, format, seed]], buffers: [[element,
// values]], args: [...] } where args hold {image: i}, {buffer: i}, numbers, null.
export function defaultCall(op, defaults, W, H, format) {
  const images = [], buffers = [], args = [], byName = {};
  const values = {};
  // Values first (buffer counts and sizes may use them).
  for (const p of op.params) {
    if (p[1] === "int" || p[1] === "float" || p[1] === "colour" || p[1] === "inout")
      values[p[0]] = valueOf(p, defaults[p[0]], W, H);
  }
  const imageFor = (p) => {
    const def = defaults[p[0]];
    if (def === undefined || def === null) {
      images.push([W, H, format, 0]);
      return images.length - 1;
    }
    const m = /^(same|copy|blank):(\w+)$/.exec(def);
    if (m) {
      const other = byName[m[2]] !== undefined ? byName[m[2]] : imageFor(op.params.find((q) => q[0] === m[2]));
      if (m[1] === "same") return other;
      const [w, h, f, seed] = images[other];
      images.push([w, h, f, m[1] === "copy" ? seed : -1]);
      return images.length - 1;
    }
    if (def in PICTURES) {
      images.push([W, H, format, PICTURES[def]]);
      return images.length - 1;
    }
    throw new Error(`${op.name}: no picture for ${p[0]} = ${def}`);
  };
  for (const p of op.params) {
    if (p[1] === "image" && byName[p[0]] === undefined) byName[p[0]] = imageFor(p);
  }
  for (const p of op.params) {
    switch (p[1]) {
      case "image": args.push({ image: byName[p[0]] }); break;
      case "out": break;
      case "progress": args.push(null); break;
      case "buffer": {
        const count = op.counts[p[0]](values);
        buffers.push([p[2], tableValues(defaults[p[0]], count, p[2], W)]);
        args.push({ buffer: buffers.length - 1 });
        break;
      }
      default: args.push(values[p[0]]);
    }
  }
  return { op, images, buffers, args };
}

// The defaults of every operation, from the table.
export function tableDefaults() {
  const table = JSON.parse(fs.readFileSync(path.join(ROOT, "api/operations.json"), "utf8"));
  const out = new Map();
  for (const o of table.operations) {
    const d = {};
    for (const p of o.params) if (p.default !== undefined) d[p.name] = p.default;
    out.set(`${o.name}:${o.overload}`, d);
  }
  return out;
}

// ---- running ---------------------------------------------------------------------------------
function fnv(h, bytes) {
  for (let i = 0; i < bytes.length; ++i) h = Math.imul(h ^ bytes[i], 16777619) >>> 0;
  return h >>> 0;
}
const hex = (v) => (v >>> 0).toString(16).padStart(8, "0");
function floatBits(f) {
  const b = new DataView(new ArrayBuffer(4));
  b.setFloat32(0, f, true);
  return "f" + hex(b.getUint32(0, true));
}

export function imageHash(bitmap) {
  const w = bitmap.width, h = bitmap.height, stride = bitmap.stride;
  const bytes = w * ((bitmap.format >> 8) & 0xFF) / 8;
  const p = bitmap.pixels;
  let hash = 2166136261;
  for (let y = 0; y < h; ++y) hash = fnv(hash, p.subarray(y * stride, y * stride + bytes));
  return hex(hash);
}

// Runs the calls through the API; one line per call.
export function runWasm(k, calls, seed = 7) {
  const lines = [];
  for (const c of calls) {
    k.SeedRandom(seed);
    const bitmaps = c.images.map(([w, h, f, s]) => {
      const b = new k.Bitmap(w, h, f);
      fillImage(b, s);
      return b;
    });
    const arrays = c.buffers.map(([e, v]) => (e === "float" ? new Float32Array(v) : new Uint8Array(v)));
    const args = c.args.map((a) => (a === null || typeof a === "number" ? a
      : a.image !== undefined ? bitmaps[a.image] : arrays[a.buffer]));
    let status = 0, value;
    try {
      value = k[c.op.owner ? c.op.owner : c.op.name] && c.op.owner
        ? k[c.op.owner][c.op.name](...args) : k[c.op.name](...args);
    } catch (e) {
      if (typeof e.status !== "number") throw e;
      status = e.status;
    }
    const outs = c.op.params.filter((p) => p[1] === "out" || p[1] === "inout");
    const result = outs.length && status === 0 ? value.result : value;
    let line = `status ${status}`;
    if (c.op.result === "rect") {
      const r = status === 0 ? result : { X: 0, Y: 0, Width: 0, Height: 0 };
      line += ` result ${r.X},${r.Y},${r.Width},${r.Height}`;
    } else if (c.op.result === "f32") line += ` result ${floatBits(status === 0 ? result : 0)}`;
    else line += ` result ${status === 0 ? result : 0}`;
    let argIndex = 0;
    const argOf = {};
    for (const p of c.op.params) if (p[1] !== "out") argOf[p[0]] = args[argIndex++];
    for (const p of c.op.params) {
      if (p[1] === "out") {
        const v = status === 0 ? value[p[0]] : 0;
        line += ` ${p[0]} ${p[2] === "f32" ? floatBits(v) : v}`;
      } else if (p[1] === "inout" && argOf[p[0]] !== null) {
        line += ` ${p[0]} ${status === 0 ? value[p[0]] : argOf[p[0]]}`;
      }
    }
    for (const p of c.op.params)
      if (p[1] === "buffer" && p[3] === "read-write") {
        const a = argOf[p[0]];
        line += ` ${p[0]} ${a ? hex(fnv(2166136261, new Uint8Array(a.buffer, a.byteOffset, a.byteLength))) : hex(0)}`;
      }
    for (const p of c.op.params) if (p[1] === "image") line += ` ${p[0]} ${imageHash(argOf[p[0]])}`;
    lines.push(line);
    for (const b of bitmaps) b.delete();
  }
  return lines;
}

// The same calls as a script for the native runner.
export function runnerScript(calls, seed = 7) {
  const out = [];
  for (const c of calls) {
    out.push(`seed ${seed}`);
    c.images.forEach(([w, h, f, s], i) => out.push(`image ${i} ${w} ${h} ${f} ${s}`));
    c.buffers.forEach(([e, v], i) => out.push(
      `buffer ${i} ${e === "float" ? "f32" : "u8"} ${v.length} ` +
      v.map((x) => (e === "float" ? x.toPrecision(9) : String(x))).join(" ")));
    const words = c.args.map((a) => (a === null ? "null" : typeof a === "number" ? String(a)
      : a.image !== undefined ? String(a.image) : String(a.buffer)));
    out.push(`call ${c.op.c.slice(1)} ${words.join(" ")}`);
  }
  return out.join("\n") + "\n";
}

// The native runner: built against the native library (build/) unless
// KIVREL_NATIVE_RUNNER names one.
export function nativeRunner() {
  if (process.env.KIVREL_NATIVE_RUNNER) return process.env.KIVREL_NATIVE_RUNNER;
  const build = process.env.KIVREL_NATIVE_BUILD || path.join(ROOT, "build");
  const exe = path.join(DIST, "..", "native_runner");
  const source = path.join(ROOT, "wasm/generated/native_runner.c"), lib = path.join(build, "libkivrel.a");
  const mtime = (f) => fs.statSync(f).mtimeMs;
  if (fs.existsSync(exe) && mtime(exe) > mtime(source) && mtime(exe) > mtime(lib)) return exe;
  const libs = spawnSync("pkg-config", ["--libs", "tbb", "libhwy"], { encoding: "utf8" }).stdout.trim();
  const r = spawnSync("sh", ["-c",
    `cc -std=c99 -O1 -o "${exe}" "${ROOT}/wasm/generated/native_runner.c" -I"${ROOT}/include" ` +
    `"${build}/libkivrel.a" ${libs} -lstdc++ -lm`], { encoding: "utf8" });
  if (r.status !== 0) throw new Error(`cannot build the native runner: ${r.stderr}`);
  return exe;
}

export function runNative(calls, seed = 7) {
  const r = spawnSync(nativeRunner(), [], { input: runnerScript(calls, seed), encoding: "utf8",
                                             maxBuffer: 1 << 26 });
  if (r.status !== 0) throw new Error(`native runner failed: ${r.stderr}`);
  return r.stdout.trim().split("\n");
}
