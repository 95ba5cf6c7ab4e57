// The editor's library side: a module worker that holds the picture as a
// 24-bit Kivrel bitmap, runs every operation, and sends back what to show.
// The page stays responsive while an operation runs.
//
// Messages in: {id, type, ...}; out: {id, ok, image (ImageData), ms (the
// library's time), calls (the library calls made, with their arguments)}.
import createKivrel from "./kivrel.js";

const k = await createKivrel();
const F24 = k.PixelFormat.Format24bppRgb;

let doc = null;        // the picture (24-bit)
let selection = null;  // the wand's selection (24-bit, blue byte = coverage) or null
let base = null;       // the picture before the sliders moved
const undo = [];       // earlier pictures and selections
let calls = [];
let spent = 0;

// Every library call goes through here: timed and recorded.
function call(name, ...args) {
  const t = performance.now();
  const r = k[name](...args);
  spent += performance.now() - t;
  calls.push({ name, args: args.map((a) => (a instanceof k.Bitmap ? "bitmap" : ArrayBuffer.isView(a) ? `array(${a.length})` : a)), result: r });
  return r;
}

function copy(b) {
  const c = new k.Bitmap(b.width, b.height, b.format);
  c.pixels.set(b.pixels);
  return c;
}

// ImageData (RGBA) to a 24-bit bitmap, through the library's RGBA import.
function from(imageData) {
  const b32 = k.Bitmap.fromImageData(imageData);
  const w = b32.width, h = b32.height;
  const b = new k.Bitmap(w, h, F24);
  const s = b32.pixels, d = b.pixels, stride = b.stride;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4, o = y * stride + x * 3;
      d[o] = s[i]; d[o + 1] = s[i + 1]; d[o + 2] = s[i + 2];
    }
  b32.delete();
  return b;
}

function imageOf(b) {
  const w = b.width, h = b.height, stride = b.stride, s = b.pixels;
  const out = new ImageData(w, h);
  const d = out.data;
  for (let y = 0; y < h; ++y)
    for (let x = 0; x < w; ++x) {
      const i = (y * w + x) * 4, o = y * stride + x * 3;
      d[i] = s[o + 2]; d[i + 1] = s[o + 1]; d[i + 2] = s[o]; d[i + 3] = 255;
    }
  return out;
}

// What the page shows: the picture with the selection's outline on it.
function display() {
  if (!selection) return imageOf(doc);
  const shown = copy(doc);
  call("SelectionDetect", selection, shown, 0xFF000000, 0xFFFFFFFF, 0, 0, 0, 0, 0);
  const image = imageOf(shown);
  shown.delete();
  return image;
}

function remember() {
  undo.push({ doc: copy(doc), selection: selection && copy(selection) });
  if (undo.length > 20) {
    const old = undo.shift();
    old.doc.delete();
    if (old.selection) old.selection.delete();
  }
}

function replace(next) {
  if (next !== doc) doc.delete();
  doc = next;
}

function brightness(b, x, y) {
  const p = b.pixels, o = y * b.stride + x * 3;
  return Math.trunc((p[o + 2] * 30 + p[o + 1] * 59 + p[o] * 11) / 100);
}

const handlers = {
  open({ image }) {
    for (const u of undo.splice(0)) { u.doc.delete(); if (u.selection) u.selection.delete(); }
    if (doc) doc.delete();
    if (selection) selection.delete();
    selection = null;
    if (base) base.delete();
    base = null;
    doc = from(image);
  },
  // Slider moves: each preview starts again from the picture before the
  // first move; "commit" makes it the picture.
  hsl({ h, s, l, commit }) {
    if (!base) { remember(); base = copy(doc); }
    const work = copy(base);
    call("ApplayHSL", work, h, s, l);
    replace(work);
    if (commit) { base.delete(); base = null; }
  },
  wand({ x, y, tol }) {
    remember();
    if (selection) selection.delete();
    selection = new k.Bitmap(doc.width, doc.height, F24);
    const v = brightness(doc, x, y);
    call("MagicWandSelectBrightness", selection, doc, x, y, v, tol, 0, 0, 0, -1, -1, -1, 0, -1, 0, 0);
  },
  deselect() {
    remember();
    if (selection) selection.delete();
    selection = null;
  },
  blend({ image, mode }) {
    remember();
    const sprite = from(image);
    let mask = selection;
    if (!mask) {
      mask = new k.Bitmap(doc.width, doc.height, F24);
      mask.pixels.fill(255);
    }
    const w = Math.min(doc.width, sprite.width), h = Math.min(doc.height, sprite.height);
    call("KivAlphaMaskBlt24_WithZoom", doc, doc, sprite, mask, 0, 0, w, h - 1, 0, 0, 0, 0, mode, 1, 0);
    sprite.delete();
    if (mask !== selection) mask.delete();
  },
  warp({ kind, amount }) {
    remember();
    const W = doc.width, H = doc.height;
    const mx = new Float32Array(W * H), my = new Float32Array(W * H);
    call("Matrix_FillDefualtTransform", mx, my, W, H);
    if (kind === "swirl") call("Matrix_AddSwirlTransform", mx, my, W, H, W, H, amount, 0, 0, 1, 0, 1);
    else if (kind === "lens") call("Matrix_TransformLens", mx, my, W, H, W, H, amount * 10, 0, 0, 80, 0);
    else call("Matrix_TransformPinch", mx, my, W, H, W, H, amount * 10, 0, 0, 90);
    const out = new k.Bitmap(W, H, F24);
    call("Matrix_RenderToOutputBMP", doc, out, mx, my, W, H, 1);
    replace(out);
  },
  median({ size }) {
    remember();
    const out = copy(doc);
    call("AppalyMedianFilter", doc, out, size, size);
    replace(out);
  },
  sharpen() {
    remember();
    const out = copy(doc);
    const kernel = new Float32Array([0, -1, 0, -1, 5, -1, 0, -1, 0]);
    call("AppalyFilter", doc, out, 3, 3, kernel, 1, 0);
    replace(out);
  },
  // The picture alone (no outline), for the download.
  picture() {},
  undo() {
    const last = undo.pop();
    if (!last) return;
    if (base) { base.delete(); base = null; }
    replace(last.doc);
    if (selection) selection.delete();
    selection = last.selection;
  },
};

self.onmessage = (event) => {
  const msg = event.data;
  calls = [];
  spent = 0;
  try {
    if (!(msg.type in handlers)) throw new Error(`unknown request ${msg.type}`);
    if (msg.type !== "open" && !doc) throw new Error("open a picture first");
    handlers[msg.type](msg);
    const image = msg.type === "picture" ? imageOf(doc) : display();
    self.postMessage({ id: msg.id, ok: true, image, ms: spent, calls, undo: undo.length,
                       selected: !!selection }, [image.data.buffer]);
  } catch (e) {
    self.postMessage({ id: msg.id, ok: false, error: `${e.name}: ${e.message}`, calls });
  }
};

self.postMessage({ ready: true, version: k.version, target: k.SimdTarget(),
                   blendModes: k.blendModes });
