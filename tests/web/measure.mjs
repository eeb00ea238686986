// Figures of the phone page at 412 x 915, pixel ratio 2.6, for the README and the release notes; it checks
// nothing (scripts/web-test does). Run by `scripts/web-test --measure`, which serves the page and passes its
// address in BRINVALE_URL; writes BRINVALE_WEB_TEST_OUT/measure.json.
//  - bytes on the wire and the first frame's time, first and repeat visit, with and without the service
//    worker, on the plain loopback and on an emulated slow 4G link (1.6 Mbit/s down, 150 ms round trip; Chromium
//    throttles the requests of a page together);
//  - frames dropped while a finger drags an item on the busiest stage for three seconds, at pixel ratios 1, 2
//    and 3 uncapped and at 2.6 capped at 1 and 1.5 and as shipped.
import { writeFileSync } from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.BRINVALE_PUPPETEER || import.meta.url);
const puppeteer = require("puppeteer-core");
const URL_BASE = process.env.BRINVALE_URL;
const OUT = process.env.BRINVALE_WEB_TEST_OUT || "build/web-test";
const CHROMIUM = process.env.BRINVALE_CHROMIUM || "/usr/bin/chromium";
const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8, uploadThroughput: (750 * 1024) / 8 };
// The stage with the most items on its grid (34): level 30, stage 4.
const BUSIEST = "?level=30&stage=4";
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const browser = await puppeteer.launch({
  executablePath: CHROMIUM, headless: true,
  args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist"],
});
const figures = { viewport: PHONE, visits: {}, dragging: {} };

async function visit(page, cdp) {
  let bytes = 0;
  const count = (e) => { bytes += e.encodedDataLength; };
  cdp.on("Network.loadingFinished", count);
  await page.goto(URL_BASE, { waitUntil: "load", timeout: 180000 });
  await page.waitForFunction(() => window.brinvale && window.brinvale.state.firstFrameMs !== null, { timeout: 180000 });
  const firstFrameMs = Math.round(await page.evaluate(() => window.brinvale.state.firstFrameMs));
  // The offline cache fills and the service worker registers after the first frame: its bytes count too.
  await page.evaluate(() => (navigator.serviceWorker ? navigator.serviceWorker.ready.then(() => true) : true));
  await sleep(1500);
  cdp.off("Network.loadingFinished", count);
  return { bytes, firstFrameMs };
}

for (const [link, conditions] of [["loopback", null], ["slow4g", SLOW_4G]])
  for (const serviceWorker of [true, false]) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport(PHONE);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    if (!serviceWorker) await cdp.send("Network.setBypassServiceWorker", { bypass: true });
    if (conditions) await cdp.send("Network.emulateNetworkConditions", conditions);
    const first = await visit(page, cdp);
    const repeat = await visit(page, cdp);
    figures.visits[`${link}, ${serviceWorker ? "service worker" : "no service worker"}`] = { first, repeat };
    await context.close();
  }

// Frames the game ran while an item of the busiest stage follows a finger in circles.
async function dragFrames(ratio, cap) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  if (cap) await page.evaluateOnNewDocument((c) => { window.BRINVALE_MAX_PIXEL_RATIO = c; }, cap);
  await page.setViewport({ ...PHONE, deviceScaleFactor: ratio });
  await page.goto(URL_BASE + BUSIEST, { waitUntil: "load" });
  await page.waitForFunction(() => window.brinvale && window.brinvale.state.status === "running", { timeout: 90000 });
  const snap = async () => JSON.parse(await page.evaluate(() => window.brinvale.snapshot()));
  const items = (s) => s.objects.filter((o) => o.scene === s.activeScene && o.path.endsWith("GridCanvasRoot/GridItem") &&
    o.active && o.components.GrabItemBehaviour && !o.components.GrabItemBehaviour.empty &&
    o.components.GrabItemBehaviour.state === "Stable");
  let s = await snap();
  for (let i = 0; i < 100 && items(s).length === 0; i++) { await sleep(100); s = await snap(); }
  const box = await page.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { l: r.left, t: r.top, w: r.width, h: r.height }; });
  const at = ([x, y]) => ({ x: box.l + (x / 1080) * box.w, y: box.t + (1 - y / 1920) * box.h });
  const o = items(s)[0];
  const start = at([o.rect[0] + o.rect[2] / 2, o.rect[1] + o.rect[3] / 2]);
  await page.touchscreen.touchStart(start.x, start.y);
  await sleep(200);
  const f0 = await page.evaluate(() => ({ now: performance.now(), ...window.brinvale.frameStats() }));
  const radius = box.w * 0.2;
  for (let step = 0; step < 180; step++) {
    const a = (step / 30) * Math.PI;
    await page.touchscreen.touchMove(start.x + radius * Math.sin(a), start.y - radius * (1 - Math.cos(a)) * 0.5);
    await sleep(16);
  }
  const f1 = await page.evaluate(() => ({ now: performance.now(), ...window.brinvale.frameStats(), state: window.brinvale.state }));
  await page.touchscreen.touchEnd();
  const seconds = (f1.now - f0.now) / 1000;
  const frames = f1.frames - f0.frames;
  await context.close();
  return {
    backing: f1.state.backing, seconds: Number(seconds.toFixed(2)), frames,
    droppedShare: Number(Math.max(0, 1 - frames / (seconds * 60)).toFixed(3)),
    gameMsPerFrame: Number(((f1.gameMs - f0.gameMs) / Math.max(1, frames)).toFixed(2)),
  };
}

for (const ratio of [1, 2, 3]) figures.dragging[`ratio ${ratio}, uncapped`] = await dragFrames(ratio, 3);
figures.dragging["ratio 2.6, capped at 1"] = await dragFrames(2.6, 1);
figures.dragging["ratio 2.6, capped at 1.5"] = await dragFrames(2.6, 1.5);
figures.dragging["ratio 2.6, as shipped"] = await dragFrames(2.6, null);

await browser.close();
writeFileSync(path.join(OUT, "measure.json"), JSON.stringify(figures, null, 2) + "\n");
console.log(JSON.stringify(figures, null, 2));
