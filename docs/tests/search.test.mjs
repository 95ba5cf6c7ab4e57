// The reference site in a real browser: Debian's chromium, driven by
// playwright-core (installed by web/package-lock.json), opens the site from a
// local server, types into the search box and follows a result.
import { test } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const require = createRequire(new URL("../../web/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const site = path.resolve(process.env.KIVREL_DOCS_DIR || "build/docs");
const types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".png": "image/png", ".wasm": "application/wasm" };

function serve() {
  const server = http.createServer((req, res) => {
    const file = path.join(site, decodeURIComponent(new URL(req.url, "http://x").pathname));
    if (!file.startsWith(site) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404); res.end(); return;
    }
    res.writeHead(200, { "content-type": types[path.extname(file)] || "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise(resolve => server.listen(0, "127.0.0.1", () => resolve(server)));
}

test("search finds operations by what they do, and a page shows its pictures", async () => {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox"],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1200, height: 900 } });
    await page.goto(`${base}/index.html`);
    const cases = [["blur", "FastRegularBlurImage"], ["median", "AppalyMedianFilter"],
                   ["hue", "ApplayHSL"], ["select", "MagicWandSelectBrightness"]];
    for (const [words, expected] of cases) {
      await page.fill("#search", words);
      const found = await page.locator("#results a").allTextContents();
      assert.ok(found.some(t => t.startsWith(expected)), `${words}: ${found.join(" | ")}`);
    }
    await page.fill("#search", "blur");
    await page.locator("#results a", { hasText: "FastRegularBlurImage" }).first().click();
    await page.waitForURL(/ops\/FastRegularBlurImage/);
    assert.match(await page.locator("h1").textContent(), /FastRegularBlurImage/);
    const loaded = await page.locator("main img").evaluateAll(
      imgs => imgs.map(i => i.complete && i.naturalWidth > 0));
    assert.ok(loaded.length >= 2 && loaded.every(Boolean), `pictures: ${loaded}`);
    await page.screenshot({ path: path.join(site, "screenshot-operation.png"), fullPage: true });
  } finally {
    await browser.close();
    server.close();
  }
});
