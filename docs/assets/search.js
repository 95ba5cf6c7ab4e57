// Offline search over the operation index (search-index.js): every word typed
// must start a word of the operation's name, summary or parameter meanings;
// matches in the name rank first.
(function () {
  const input = document.getElementById("search");
  const box = document.getElementById("results");
  const root = document.body.dataset.root || "";
  const entries = (window.KIVREL_SEARCH || []).map(e => ({
    e,
    name: e.id.toLowerCase(),
    // Split CamelCase and snake_case names into words too (MedianFilter -> median filter).
    words: (e.id.replace(/([a-z])([A-Z])/g, "$1 $2").replace(/[_:]/g, " ") + " " + e.text)
      .toLowerCase().split(/[^a-z0-9]+/).filter(Boolean),
  }));
  function score(item, terms) {
    let s = 0;
    for (const t of terms) {
      if (item.name.includes(t)) { s += 10; continue; }
      const hits = item.words.filter(w => w.startsWith(t)).length;
      if (!hits) return 0;
      s += Math.min(hits, 5);
    }
    return s;
  }
  function show() {
    const terms = input.value.toLowerCase().split(/[^a-z0-9]+/).filter(Boolean);
    if (!terms.length) { box.hidden = true; box.innerHTML = ""; return; }
    const found = entries.map(x => [score(x, terms), x.e]).filter(x => x[0] > 0)
      .sort((a, b) => b[0] - a[0]).slice(0, 40);
    box.innerHTML = "";
    for (const [, e] of found) {
      const a = document.createElement("a");
      a.href = root + e.url;
      a.textContent = e.id;
      const small = document.createElement("small");
      small.textContent = e.family + ": " + e.summary;
      a.appendChild(small);
      box.appendChild(a);
    }
    if (!found.length) box.textContent = "No operation mentions that.";
    box.hidden = false;
  }
  input.addEventListener("input", show);
  input.addEventListener("keydown", ev => {
    if (ev.key === "Enter") { const first = box.querySelector("a"); if (first) location.href = first.href; }
    if (ev.key === "Escape") { input.value = ""; show(); }
  });
})();
