// The WebAssembly module against the native library, and the API's own
// checks. Run with node's test runner (scripts/test.sh does):
//   node --test wasm/tests/
// after scripts/build-wasm.sh and a native release build in build/.
import test from "node:test";
import assert from "node:assert/strict";
import { defaultCall, loadKivrel, loadOperations, runNative, runWasm, tableDefaults } from "./cases.mjs";

const k = await loadKivrel();
const operations = loadOperations();
const defaults = tableDefaults();

// Every operation of the table with its defaults, on an odd-width picture
// (padded 24-bit rows) and on a 32-bit one.
for (const [label, W, H, format] of [["24-bit 67x45", 67, 45, 0x21808],
                                     ["32-bit ARGB 53x38", 53, 38, 0x26200A]]) {
  test(`every operation gives the native bytes (${label})`, () => {
    const calls = operations.map((op) => defaultCall(op, defaults.get(`${op.name}:${op.overload}`), W, H, format));
    const wasm = runWasm(k, calls);
    const native = runNative(calls);
    assert.equal(wasm.length, native.length);
    const families = new Set();
    const differ = [];
    calls.forEach((c, i) => {
      if (wasm[i] !== native[i]) differ.push(`${c.op.c}:\n  wasm   ${wasm[i]}\n  native ${native[i]}`);
      families.add(c.op.name);
    });
    assert.deepEqual(differ, []);
    assert.equal(families.size, new Set(operations.map((o) => o.name)).size);
  });
}

test("the worked examples of the API", () => {
  const hsl = k.GetHSL(200, 120, 40);
  assert.deepEqual(Object.keys(hsl), ["result", "H", "S", "L"]);
  assert.equal(hsl.result, 1);
  assert.equal(Math.round(hsl.H), 30);
  assert.match(k.version, /^\d+\.\d+\.\d+$/);
  assert.equal(k.SimdTarget(), "wasm");
  const b = new k.Bitmap(5, 3, k.PixelFormat.Format24bppRgb);
  assert.deepEqual([b.width, b.height, b.stride, b.format], [5, 3, 16, k.PixelFormat.Format24bppRgb]);
  assert.equal(b.pixels.length, 48);
  b.delete();
  assert.throws(() => b.width, /deleted/);
});

test("fromImageData and toImageData swap red and blue in one copy", () => {
  const data = new Uint8ClampedArray([10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120]);
  const b = k.Bitmap.fromImageData({ width: 3, height: 1, data });
  assert.equal(b.format, k.PixelFormat.Format32bppArgb);
  assert.deepEqual([...b.pixels], [30, 20, 10, 40, 70, 60, 50, 80, 110, 100, 90, 120]);
  assert.deepEqual([...b.toImageData().data], [...data]);
  assert.throws(() => k.Bitmap.fromImageData({ width: 4, height: 1, data }), RangeError);
  const shifted = new Uint8Array(13);
  shifted.set(data, 1);
  const c = k.Bitmap.fromImageData({ width: 3, height: 1, data: shifted.subarray(1) });
  assert.deepEqual([...c.pixels], [...b.pixels]);
  c.delete();
  b.delete();
});

test("buffers: lengths checked before the call, maps changed in place", () => {
  const b = new k.Bitmap(8, 8, k.PixelFormat.Format24bppRgb);
  b.pixels.fill(77);
  assert.throws(() => k.ApplayRgb3Lut(b, new Uint8Array(255), null, null),
                (e) => e instanceof RangeError && /pRlut/.test(e.message) && /256/.test(e.message));
  assert.throws(() => k.ApplayRgb3Lut(b, new Float32Array(256), null, null), TypeError);
  assert.ok(b.pixels.every((v) => v === 77), "a refused call changes nothing");
  const lut = new Uint8Array(256).map((_, i) => 255 - i);
  k.ApplayRgb3Lut(b, lut, null, null);  // a null table: the call changes nothing
  assert.equal(b.pixels[2], 77);
  k.ApplayRgb3Lut(b, lut, lut, lut);
  assert.equal(b.pixels[2], 178);
  const mx = new Float32Array(12), my = new Float32Array(12);
  assert.throws(() => k.Matrix_FillDefualtTransform(mx, my, 4, 4),
                (e) => e instanceof RangeError && /16/.test(e.message) && e.parameter === "matXX");
  k.Matrix_FillDefualtTransform(mx, my, 4, 3);
  assert.deepEqual([...mx.slice(0, 5)], [0, 1, 2, 3, 0]);
  assert.deepEqual([...my.slice(0, 5)], [0, 0, 0, 0, 1]);
  b.delete();
});

test("argument, lock and cancellation errors name what they refuse", () => {
  const b = new k.Bitmap(16, 16, k.PixelFormat.Format24bppRgb);
  assert.throws(() => k.ApplayHSL(b, 1.5, 0, 0), (e) => e instanceof TypeError && e.parameter === "phue");
  assert.throws(() => k.BitBltHighValue(b, b, 70000, 0, 1, 1, 0, 0),
                (e) => e instanceof RangeError && e.parameter === "x" && /int16_t/.test(e.message));
  assert.throws(() => k.ApplayHSL(b, 0, 0), /takes 4 or 5 arguments/);
  assert.throws(() => k.ApplayHSL({}, 0, 0, 0), (e) => e.parameter === "bmp");
  // One image as source and destination of the median: a lock error.
  assert.throws(() => k.AppalyMedianFilter(b, b, 3, 3),
                (e) => e instanceof k.KivrelLockError && e instanceof k.KivrelError &&
                       e.parameter === "bmpDes" && /bmpSrc and bmpDes/.test(e.message));
  // Progress: reports arrive; a negative return cancels.
  const seen = [];
  assert.equal(k.ApplayHSL(b, 10, 0, 0, (p) => { seen.push(p); }), 1);
  assert.ok(seen.length > 0 && seen.every((p) => p >= 0 && p <= 99));
  assert.throws(() => k.ApplayHSL(b, 10, 0, 0, () => -1), k.KivrelCancelledError);
  // A callback that throws: its exception comes out, and the image is free
  // for the next call.
  assert.throws(() => k.ApplayHSL(b, 10, 0, 0, () => { throw new SyntaxError("from the callback"); }),
                /from the callback/);
  assert.equal(k.ApplayHSL(b, 10, 0, 0, null), 1);
  const other = new k.Bitmap(16, 16, k.PixelFormat.Format24bppRgb);
  assert.equal(k.AppalyMedianFilter(b, other, 3, 3), 9);  // the window size
  other.delete();
  b.delete();
});

test("the generator seed makes noise repeatable", () => {
  const a = new k.Bitmap(20, 10, k.PixelFormat.Format24bppRgb);
  const c = new k.Bitmap(20, 10, k.PixelFormat.Format24bppRgb);
  a.pixels.fill(128);
  c.pixels.fill(128);
  k.SeedRandom(5); k.GenerateUniformNoise(a, 60);
  k.SeedRandom(5); k.GenerateUniformNoise(c, 60);
  assert.deepEqual([...a.pixels], [...c.pixels]);
  c.pixels.fill(128);
  k.SeedRandom(6); k.GenerateUniformNoise(c, 60);
  assert.notDeepEqual([...a.pixels], [...c.pixels]);
  a.delete(); c.delete();
});

test("blend modes come from the compositor's table", () => {
  assert.ok(k.blendModes.length > 20);
  assert.equal(k.BlendMode.Copy, 0);
  for (const m of k.blendModes) assert.equal(k.BlendMode[m.name], m.value);
});
