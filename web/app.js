// The editor page: controls and canvas. Every operation runs in worker.js;
// the page sends requests one at a time and shows the result and the time
// the library took.
const $ = (id) => document.getElementById(id);
const canvas = $("canvas");
const ctx = canvas.getContext("2d", { willReadFrequently: true });
const worker = new Worker("worker.js", { type: "module" });

let nextId = 1;
let running = null;   // the request in flight
const queue = [];     // requests waiting; a slider preview is replaced by the next move
let secondImage = null;
const log = [];       // every finished request with its library calls (read by the tests)
window.kivrelLog = log;

function setBusy(busy) { document.body.dataset.busy = busy ? "1" : "0"; }

function start(request) {
  running = { ...request, id: nextId++, started: performance.now() };
  setBusy(true);
  worker.postMessage(running, request.image ? [request.image.data.buffer] : []);
}

function send(request) {
  const last = queue[queue.length - 1];
  if (last && last.type === "hsl" && !last.commit && request.type === "hsl") queue.pop();
  queue.push(request);
  if (!running) start(queue.shift());
}

function line(text) {
  const li = document.createElement("li");
  li.textContent = text;
  $("log").prepend(li);
}

worker.onmessage = (event) => {
  const m = event.data;
  if (m.ready) {
    $("about").textContent = `Kivrel ${m.version}, WebAssembly (${m.target}), in a worker`;
    for (const mode of m.blendModes) {
      const o = document.createElement("option");
      o.value = mode.value;
      o.textContent = `${mode.value} ${mode.name} – ${mode.label}`;
      o.title = mode.description;
      $("mode").append(o);
    }
    setBusy(false);
    return;
  }
  const request = running;
  running = null;
  if (m.ok && request.type === "picture") {
    // The download: the picture without the selection's outline.
    const c = new OffscreenCanvas(m.image.width, m.image.height);
    c.getContext("2d").putImageData(m.image, 0, 0);
    c.convertToBlob({ type: "image/png" }).then((blob) => {
      const a = document.createElement("a");
      a.href = URL.createObjectURL(blob);
      a.download = "kivrel.png";
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    });
  } else if (m.ok) {
    canvas.width = m.image.width;
    canvas.height = m.image.height;
    ctx.putImageData(m.image, 0, 0);
    const total = performance.now() - request.started;
    const names = [...new Set(m.calls.map((c) => c.name))].join(", ");
    line(`${request.type}: ${names || "-"} ${m.ms.toFixed(1)} ms (with transfer ${total.toFixed(0)} ms)`);
    $("undo").disabled = m.undo === 0;
    $("deselect").disabled = !m.selected;
    $("download").disabled = false;
    $("blend").disabled = !secondImage;
  } else {
    line(`${request.type}: ${m.error}`);
  }
  log.push({ type: request.type, ok: m.ok, ms: m.ms, calls: m.calls, error: m.error });
  document.body.dataset.done = String(log.length);
  if (queue.length) start(queue.shift());
  else setBusy(false);
};

async function decode(file) {
  const bitmap = await createImageBitmap(file, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
  const c = new OffscreenCanvas(bitmap.width, bitmap.height);
  const g = c.getContext("2d");
  g.drawImage(bitmap, 0, 0);
  return g.getImageData(0, 0, bitmap.width, bitmap.height, { colorSpace: "srgb" });
}

async function open(file) {
  if (!file) return;
  const image = await decode(file);
  for (const id of ["hue", "sat", "lum"]) $(id).value = 0;
  send({ type: "open", image });
}

$("open").addEventListener("change", (e) => open(e.target.files[0]));
const stage = $("stage");
stage.addEventListener("dragover", (e) => { e.preventDefault(); stage.classList.add("drop"); });
stage.addEventListener("dragleave", () => stage.classList.remove("drop"));
stage.addEventListener("drop", (e) => {
  e.preventDefault();
  stage.classList.remove("drop");
  open([...e.dataTransfer.files].find((f) => f.type.startsWith("image/")));
});

function hsl(commit) {
  send({ type: "hsl", h: Number($("hue").value), s: Number($("sat").value),
         l: Number($("lum").value), commit });
}
for (const id of ["hue", "sat", "lum"]) {
  $(id).addEventListener("input", () => hsl(false));
  $(id).addEventListener("change", () => hsl(true));
}

canvas.addEventListener("click", (e) => {
  const r = canvas.getBoundingClientRect();
  const x = Math.floor((e.clientX - r.left) * canvas.width / r.width);
  const y = Math.floor((e.clientY - r.top) * canvas.height / r.height);
  if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
  send({ type: "wand", x, y, tol: Number($("tol").value) });
});
$("deselect").addEventListener("click", () => send({ type: "deselect" }));

$("second").addEventListener("change", async (e) => {
  if (!e.target.files[0]) return;
  secondImage = await decode(e.target.files[0]);
  $("blend").disabled = false;
});
$("blend").addEventListener("click", () => {
  if (!secondImage) return;
  // The worker takes the pixels over: send a copy, keep ours for the next blend.
  const copy = new ImageData(new Uint8ClampedArray(secondImage.data), secondImage.width, secondImage.height);
  send({ type: "blend", image: copy, mode: Number($("mode").value) });
});
$("warp").addEventListener("click", () =>
  send({ type: "warp", kind: $("warp-kind").value, amount: Number($("warp-amount").value) }));
$("median").addEventListener("click", () => send({ type: "median", size: Number($("median-size").value) }));
$("sharpen").addEventListener("click", () => send({ type: "sharpen" }));
$("undo").addEventListener("click", () => {
  for (const id of ["hue", "sat", "lum"]) $(id).value = 0;
  send({ type: "undo" });
});
$("download").addEventListener("click", () => send({ type: "picture" }));
