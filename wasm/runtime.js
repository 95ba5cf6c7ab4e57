// The JavaScript API of the WebAssembly build, on top of the C interface.
//
// Linked into kivrel.js after wasm/generated/operations.js (emscripten's
// --post-js: this code runs inside the module's scope). It makes a function
// of every entry of KIVREL_OPERATIONS under the operation's C++ name
// (overloads of a name told apart by the number of arguments, as in C++),
// the Bitmap class, the error classes, PixelFormat and BlendMode. Nothing
// here knows an operation by name: the table says it all.
//
// Written for emscripten 3.1.6's JavaScript optimizer, which mishandles
// destructuring and object spread: neither is used here.

(function () {
  "use strict";
  const K = Module;

  // ---- errors ----------------------------------------------------------------------------------
  const STATUS = { ARGUMENT: -1, LOCKED: -2, NO_MEMORY: -3, CANCELLED: -4, INTERNAL: -5 };
  class KivrelError extends Error {
    constructor(message, status, operation, parameter) {
      super(message);
      this.name = new.target.name;
      this.status = status;
      this.operation = operation;
      if (parameter !== undefined) this.parameter = parameter;
    }
  }
  class KivrelArgumentError extends KivrelError {}
  class KivrelLockError extends KivrelError {}
  class KivrelMemoryError extends KivrelError {}
  class KivrelCancelledError extends KivrelError {}
  const ERROR_CLASSES = {
    [STATUS.ARGUMENT]: KivrelArgumentError, [STATUS.LOCKED]: KivrelLockError,
    [STATUS.NO_MEMORY]: KivrelMemoryError, [STATUS.CANCELLED]: KivrelCancelledError,
  };

  function lastError() { return UTF8ToString(_kivrel_last_error()); }

  // ---- bitmaps -------------------------------------------------------------------------------
  const PixelFormat = Object.freeze({
    Format24bppRgb: 0x21808, Format32bppRgb: 0x22009,
    Format32bppArgb: 0x26200A, Format8bppIndexed: 0x30803,
  });

  class Bitmap {
    constructor(width, height, format = PixelFormat.Format32bppArgb) {
      const given = { width: width, height: height, format: format };
      for (const name of Object.keys(given))
        if (!Number.isInteger(given[name]))
          throw new TypeError(`Bitmap: ${name} must be an integer, got ${given[name]}`);
      const ptr = _kivrel_bitmap_create(width, height, format);
      if (!ptr) {
        const why = lastError();
        throw new KivrelError(`Bitmap ${width}x${height}: ${why || "cannot be made"}`,
                              STATUS.ARGUMENT, "Bitmap");
      }
      this._ptr = ptr;
    }
    static fromImageData(image) {
      const width = image.width, height = image.height, data = image.data;
      if (!data || data.length < width * height * 4)
        throw new RangeError(`fromImageData: data holds ${data ? data.length : 0} bytes, ` +
                             `${width}x${height} RGBA needs ${width * height * 4}`);
      const b = new Bitmap(width, height, PixelFormat.Format32bppArgb);
      // One pass: RGBA words to BGRA words (red and blue swapped), rows
      // packed in both (32-bit pixels have no row padding).
      const n = width * height;
      // Whole words of the caller's bytes (a copy first if they start off a word).
      const bytes = data.byteOffset % 4 === 0 ? data : data.slice(0, n * 4);
      const src = new Uint32Array(bytes.buffer, bytes.byteOffset, n);
      const dst = new Uint32Array(HEAPU8.buffer, b._pixels(), n);
      for (let i = 0; i < n; ++i) {
        const v = src[i];
        dst[i] = (v & 0xFF00FF00) | ((v & 0xFF) << 16) | ((v >>> 16) & 0xFF);
      }
      return b;
    }
    toImageData() {
      const p = this._alive();
      const fmt = _kivrel_bitmap_format(p);
      if (fmt !== PixelFormat.Format32bppArgb && fmt !== PixelFormat.Format32bppRgb)
        throw new TypeError("toImageData: the bitmap is not a 32-bit one");
      const w = this.width, h = this.height, n = w * h;
      const out = new Uint8ClampedArray(n * 4);
      const dst = new Uint32Array(out.buffer);
      const src = new Uint32Array(HEAPU8.buffer, this._pixels(), n);
      const opaque = fmt === PixelFormat.Format32bppRgb ? 0xFF000000 : 0;
      for (let i = 0; i < n; ++i) {
        const v = src[i];
        dst[i] = (v & 0xFF00FF00) | ((v & 0xFF) << 16) | ((v >>> 16) & 0xFF) | opaque;
      }
      return typeof ImageData === "function" ? new ImageData(out, w, h)
                                             : { width: w, height: h, data: out };
    }
    _alive() {
      if (!this._ptr) throw new TypeError("the bitmap was deleted");
      return this._ptr;
    }
    _pixels() { return _kivrel_bitmap_pixels(this._alive()); }
    get pixels() {
      const p = this._pixels();
      return HEAPU8.subarray(p, p + this.stride * this.height);
    }
    get width() { return _kivrel_bitmap_width(this._alive()); }
    get height() { return _kivrel_bitmap_height(this._alive()); }
    get stride() { return _kivrel_bitmap_stride(this._alive()); }
    get format() { return _kivrel_bitmap_format(this._alive()); }
    delete() {
      if (this._ptr) _kivrel_bitmap_destroy(this._ptr);
      this._ptr = 0;
    }
  }

  // ---- arguments -------------------------------------------------------------------------------
  const ELEMENTS = {
    uint8: { type: Uint8Array, also: [Uint8ClampedArray], bytes: 1, heap: () => HEAPU8 },
    float: { type: Float32Array, also: [], bytes: 4, heap: () => HEAPF32 },
  };

  function argumentError(op, param, message, Kind = TypeError) {
    const e = new Kind(`${op.name}: ${param} ${message}`);
    e.parameter = param;
    e.operation = op.name;
    return e;
  }

  // Calls the C function of one operation with the JavaScript arguments
  // `args` (the C++ parameters in order, out parameters left out).
  function invoke(op, args) {
    const values = {};
    const cArgs = [];
    const after = [];       // copies back and frees, in order
    const outs = [];        // [name, address, kind]
    const images = [];      // [name, Bitmap]
    let callbackPtr = 0;
    let thrown = null;      // an exception of the progress callback
    const stack = stackSave();
    let i = 0;
    try {
      // Integer values first: buffer counts are expressions of them.
      for (const p of op.params) {
        if (p[1] === "out") continue;
        const v = args[i++];
        values[p[0]] = v;
      }
      for (const p of op.params) {
        const name = p[0], role = p[1];
        const v = values[name];
        switch (role) {
          case "image":
            if (!(v instanceof Bitmap)) throw argumentError(op, name, "must be a Bitmap");
            if (!v._ptr) throw argumentError(op, name, "is a deleted Bitmap");
            images.push([name, v]);
            cArgs.push(v._ptr);
            break;
          case "int":
          case "colour": {
            if (typeof v !== "number" || !Number.isInteger(v))
              throw argumentError(op, name, `must be an integer (${p[2]}), got ${v}`);
            if (v < p[3] || v > p[4])
              throw argumentError(op, name, `must lie in ${p[3]}..${p[4]} (${p[2]}), got ${v}`,
                                  RangeError);
            cArgs.push(v);
            break;
          }
          case "float":
            if (typeof v !== "number") throw argumentError(op, name, `must be a number, got ${v}`);
            cArgs.push(v);
            break;
          case "out": {
            const at = stackAlloc(4);
            HEAP32[at >> 2] = 0;
            outs.push([name, at, p[2]]);
            cArgs.push(at);
            break;
          }
          case "inout": {
            if (v === null || v === undefined) {
              outs.push([name, 0, "null"]);
              cArgs.push(0);
              break;
            }
            if (!Number.isInteger(v) || v < -2147483648 || v > 2147483647)
              throw argumentError(op, name, `must be an int32 or null, got ${v}`);
            const at = stackAlloc(4);
            HEAP32[at >> 2] = v;
            outs.push([name, at, "i32"]);
            cArgs.push(at);
            break;
          }
          case "buffer": {
            const element = p[2], access = p[3], nullable = p[4];
            const e = ELEMENTS[element];
            if (v === null || v === undefined) {
              if (!nullable) throw argumentError(op, name, "must not be null");
              cArgs.push(0, 0);
              break;
            }
            if (!(v instanceof e.type) && !e.also.some((t) => v instanceof t))
              throw argumentError(op, name, `must be a ${e.type.name}`);
            const need = op.counts[name](values);
            if (v.length < need)
              throw argumentError(op, name,
                                  `needs ${need} entries (${e.type.name}), got ${v.length}`,
                                  RangeError);
            const bytes = Math.max(v.length * e.bytes, 1);
            const at = _malloc(bytes);
            if (!at) throw new KivrelMemoryError(`${op.name}: no memory for ${name}`,
                                                 STATUS.NO_MEMORY, op.name, name);
            after.push(() => {
              if (access === "read-write")
                v.set(e.heap().subarray(at / e.bytes, at / e.bytes + v.length));
            });
            after.push(() => _free(at));
            new Uint8Array(HEAPU8.buffer, at, v.length * e.bytes)
              .set(new Uint8Array(v.buffer, v.byteOffset, v.length * e.bytes));
            cArgs.push(at, v.length);
            break;
          }
          case "progress": {
            if (v === null || v === undefined) {
              cArgs.push(0, 0);
              break;
            }
            if (typeof v !== "function") throw argumentError(op, name, "must be a function or null");
            // An exception of the callback must not unwind through the
            // library's frames (they would keep their images locked): it
            // cancels the call and is thrown again once the call is back.
            callbackPtr = addFunction((user, percent) => {
              if (thrown) return -1;
              try {
                const r = v(percent);
                return typeof r === "number" && r < 0 ? -1 : 0;
              } catch (e) {
                thrown = { error: e };
                return -1;
              }
            }, "iii");
            cArgs.push(callbackPtr, 0);
            break;
          }
        }
      }
      const resultAt = stackAlloc(16);
      for (let k = 0; k < 4; ++k) HEAP32[(resultAt >> 2) + k] = 0;
      cArgs.push(resultAt);
      const status = K[op.c].apply(null, cArgs);
      if (thrown) throw thrown.error;
      if (status !== 0) {
        let message = `${op.name}: ${lastError().replace(/^kivrel_\w+: /, "")}`;
        let parameter;
        if (status === STATUS.LOCKED) {
          // Name the image given in two roles.
          for (let a = 0; a < images.length && parameter === undefined; ++a)
            for (let b = a + 1; b < images.length; ++b)
              if (images[a][1] === images[b][1]) {
                parameter = images[b][0];
                message = `${op.name}: ${images[a][0]} and ${images[b][0]} are the same image, ` +
                          `which this operation does not allow (${message})`;
                break;
              }
        } else {
          const named = op.params.find((p) => new RegExp(`\\b${p[0]}\\b`).test(message));
          if (named) parameter = named[0];
        }
        const Cls = ERROR_CLASSES[status] || KivrelError;
        throw new Cls(message, status, op.name, parameter);
      }
      let result;
      switch (op.result) {
        case "i32": result = HEAP32[resultAt >> 2]; break;
        case "u8": result = HEAPU8[resultAt]; break;
        case "f32": result = HEAPF32[resultAt >> 2]; break;
        case "rect": {
          const r = resultAt >> 2;
          result = { X: HEAP32[r], Y: HEAP32[r + 1], Width: HEAP32[r + 2], Height: HEAP32[r + 3] };
          break;
        }
      }
      if (!outs.length) {
        for (const f of after) f();
        after.length = 0;
        return result;
      }
      const obj = { result };
      for (const o of outs)
        obj[o[0]] = o[2] === "null" ? null : o[2] === "f32" ? HEAPF32[o[1] >> 2] : HEAP32[o[1] >> 2];
      for (const f of after) f();
      after.length = 0;
      return obj;
    } finally {
      // Buffers freed (not copied back) when the call did not run.
      for (const f of after.filter((_, k) => k % 2 === 1)) f();
      if (callbackPtr) removeFunction(callbackPtr);
      stackRestore(stack);
    }
  }

  function define(target, name, ops) {
    const byArity = new Map();
    for (const op of ops) {
      const arity = op.params.filter((p) => p[1] !== "out").length;
      byArity.set(arity, op);
    }
    const arities = [...byArity.keys()].sort((a, b) => a - b);
    const fn = {
      [name](...args) {
        const op = byArity.get(args.length);
        if (!op)
          throw new TypeError(`${name} takes ${arities.join(" or ")} arguments, got ${args.length}`);
        return invoke(op, args);
      },
    }[name];
    target[name] = fn;
  }

  const groups = new Map();
  for (const op of KIVREL_OPERATIONS) {
    const key = (op.owner ? op.owner + "." : "") + op.name;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(op);
  }
  for (const key of groups.keys()) {
    const ops = groups.get(key);
    const owner = ops[0].owner;
    if (owner) {
      K[owner] = K[owner] || {};
      define(K[owner], ops[0].name, ops);
    } else {
      define(K, key, ops);
    }
  }

  for (const r of KIVREL_RUNTIME) {
    const c = K[r.c];
    K[r.name] = r.returns === "const char*"
      ? () => UTF8ToString(c())
      : r.name === "SeedRandom" ? (seed) => c(seed >>> 0) : (...a) => c(...a);
  }

  K.Bitmap = Bitmap;
  K.PixelFormat = PixelFormat;
  K.BlendMode = Object.freeze(Object.fromEntries(KIVREL_BLEND_MODES.map((m) => [m.name, m.value])));
  K.blendModes = KIVREL_BLEND_MODES.map((m) => Object.freeze(Object.assign({}, m)));
  K.KivrelError = KivrelError;
  K.KivrelArgumentError = KivrelArgumentError;
  K.KivrelLockError = KivrelLockError;
  K.KivrelMemoryError = KivrelMemoryError;
  K.KivrelCancelledError = KivrelCancelledError;
  Object.defineProperty(K, "version", { get: () => UTF8ToString(_kivrel_version()) });
})();
