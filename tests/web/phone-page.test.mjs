// The browser build played as a phone player plays it: Debian's Chromium, headless, at a 540 x 960 touch screen,
// with real touch events at the places the scene snapshot gives. Run by scripts/web-test, which builds the page,
// serves it and passes its address in BRINVALE_URL.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { inflateSync } from "node:zlib";
import { createRequire } from "node:module";

const require = createRequire(process.env.BRINVALE_PUPPETEER || import.meta.url);
const puppeteer = require("puppeteer-core");

const URL_BASE = process.env.BRINVALE_URL;
const OUT = process.env.BRINVALE_WEB_TEST_OUT || "build/web-test";
const CHROMIUM = process.env.BRINVALE_CHROMIUM || "/usr/bin/chromium";
const REFERENCE = { width: 1080, height: 1920 };

// ------------------------------------------------------------------ reading the page

// Decodes an 8-bit, non-interlaced PNG (what Chromium's screenshots are) into its size and RGBA pixels.
function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, colourType = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("ascii", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert.equal(body[8], 8, "8-bit PNG");
      colourType = body[9];
      assert.equal(body[12], 0, "not interlaced");
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const channels = { 2: 3, 6: 4 }[colourType];
  assert.ok(channels, "RGB or RGBA PNG");
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  const previous = Buffer.alloc(stride);
  const line = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let v = src[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = v & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let k = 0; k < 3; k++) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    line.copy(previous);
  }
  return { width, height, pixels };
}

// Distinct colours (to 5 bits a channel) in a picture, and how much of it the most common one covers.
function colourSpread({ width, height, pixels }) {
  const counts = new Map();
  for (let i = 0; i < width * height; i++) {
    const key = ((pixels[i * 4] >> 3) << 10) | ((pixels[i * 4 + 1] >> 3) << 5) | (pixels[i * 4 + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const top = Math.max(...counts.values());
  return { colours: counts.size, topShare: top / (width * height) };
}

async function snapshot(page) {
  const text = await page.evaluate(() => window.brinvale.snapshot());
  assert.ok(text, "the page gives a snapshot");
  return JSON.parse(text);
}

const find = (snap, p) => snap.objects.find((o) => o.path === p);
const gridItems = (snap) =>
  snap.objects.filter((o) => o.path.endsWith("GridCanvasRoot/GridItem") && o.active &&
    o.components.GrabItemBehaviour && !o.components.GrabItemBehaviour.empty);
const levelCaption = (snap) => find(snap, "HudCanvas/ProgressStone/LevelCaption").components.Text.text;

// Waits until `check(snapshot)` answers something true, and returns that.
async function waitForScene(page, what, check, timeout = 20000) {
  const end = Date.now() + timeout;
  let last;
  for (;;) {
    last = await snapshot(page);
    const found = check(last);
    if (found) return found;
    if (Date.now() > end) assert.fail(`${what}: not seen within ${timeout} ms (flow ${last.flow}, frame ${last.frame})`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// ------------------------------------------------------------------ touching the page

// Where a point of the game's reference screen (y up) is on the page.
async function pagePoint(page, [x, y]) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return { x: box.left + (x / REFERENCE.width) * box.width, y: box.top + (1 - y / REFERENCE.height) * box.height };
}
const centre = (o) => [o.rect[0] + o.rect[2] / 2, o.rect[1] + o.rect[3] / 2];
const frames = (n) => new Promise((r) => setTimeout(r, n * 17));

async function tap(page, object) {
  const p = await pagePoint(page, centre(object));
  await page.touchscreen.touchStart(p.x, p.y);
  await frames(4);
  await page.touchscreen.touchEnd();
  await frames(4);
}

async function drag(page, from, to, steps = 12) {
  const a = await pagePoint(page, from);
  const b = await pagePoint(page, to);
  await page.touchscreen.touchStart(a.x, a.y);
  await frames(4);
  for (let i = 1; i <= steps; i++) {
    await page.touchscreen.touchMove(a.x + ((b.x - a.x) * i) / steps, a.y + ((b.y - a.y) * i) / steps);
    await frames(2);
  }
  await frames(4);
  await page.touchscreen.touchEnd();
  await frames(6);
}

// ------------------------------------------------------------------ the run

describe("the game in a phone's browser", { concurrency: false }, () => {
  let browser;
  let page;
  const log = [];
  const figures = {};

  async function open(query = "") {
    const start = Date.now();
    await page.goto(URL_BASE + query, { waitUntil: "load" });
    await page.waitForFunction(() => window.brinvale && window.brinvale.state.status !== "loading", { timeout: 60000 });
    const state = await page.evaluate(() => window.brinvale.state);
    assert.equal(state.error, null, "the page shows no error screen");
    assert.equal(state.status, "running");
    return { state, wallMs: Date.now() - start };
  }

  before(async () => {
    assert.ok(URL_BASE, "BRINVALE_URL names the served page (scripts/web-test sets it)");
    mkdirSync(OUT, { recursive: true });
    browser = await puppeteer.launch({
      executablePath: CHROMIUM,
      headless: true,
      args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
        "--autoplay-policy=user-gesture-required"],
    });
    page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
    page.on("console", (m) => log.push(m.text()));
    page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  });

  after(async () => {
    writeFileSync(path.join(OUT, "console.log"), log.join("\n") + "\n");
    if (Object.keys(figures).length) {
      writeFileSync(path.join(OUT, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
      console.log("web-test figures: " + JSON.stringify(figures));
    }
    if (browser) await browser.close();
  });

  test("the page loads to the first level, letterboxed at 9:16 on the phone's screen", async () => {
    const { state } = await open();
    figures.firstFrameMsAfterNavigation = Math.round(state.firstFrameMs);
    const snap = await waitForScene(page, "the first level", (s) => s.flow === "FlowInGame" && gridItems(s).length > 0 && s);
    assert.equal(snap.activeScene, "HarbourLevel");
    assert.equal(levelCaption(snap), "LEVEL 1");
    const box = await page.evaluate(() => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return { width: r.width, height: r.height, scrollable: document.scrollingElement.scrollHeight > innerHeight };
    });
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, `canvas ${box.width} x ${box.height}`);
    assert.equal(box.scrollable, false, "nothing scrolls");
    assert.ok(log.some((l) => l.startsWith("[LV] 0 [SceneName] HarbourLevel")), "the level log line came");

    // Frame rate (the page's animation frames, and the frames the game stepped) and game time per frame over
    // two seconds of the level on show.
    const t0 = await page.evaluate(() => {
      window.__animationFrames = 0;
      const count = () => { window.__animationFrames += 1; requestAnimationFrame(count); };
      requestAnimationFrame(count);
      return { now: performance.now(), ...window.brinvale.frameStats() };
    });
    await new Promise((r) => setTimeout(r, 2000));
    const t1 = await page.evaluate(() => ({ now: performance.now(), animation: window.__animationFrames, ...window.brinvale.frameStats() }));
    figures.animationFramesPerSecond = Math.round((t1.animation * 1000) / (t1.now - t0.now));
    figures.framesPerSecond = Math.round(((t1.frames - t0.frames) * 1000) / (t1.now - t0.now));
    figures.gameMsPerFrame = Number(((t1.gameMs - t0.gameMs) / Math.max(1, t1.frames - t0.frames)).toFixed(2));
    assert.ok(t1.frames > t0.frames, "the game steps frames");
  });

  test("a touch on the pause button opens the pause menu, and its close button closes it; sound starts with it", async () => {
    let snap = await snapshot(page);
    assert.equal(find(snap, "HudCanvas/OptionMenu").active, false);
    // Headless Chromium lets sound start untouched; a phone's browser holds it back as this does.
    await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
    assert.equal(await page.evaluate(() => window.brinvale.soundState()), "suspended");
    await tap(page, find(snap, "HudCanvas/PauseButton"));
    await page.waitForFunction(() => window.brinvale.soundState() === "running", { timeout: 5000 });
    snap = await waitForScene(page, "the pause menu", (s) => find(s, "HudCanvas/OptionMenu").active && s);
    await frames(30);
    snap = await snapshot(page);
    await tap(page, find(snap, "HudCanvas/OptionMenu/Card/CloseButton"));
    await waitForScene(page, "the pause menu closed", (s) => !find(s, "HudCanvas/OptionMenu").active);
  });

  test("a touch drag of one item onto an equal one merges them into the next grade", async () => {
    // The first stage asks for its one item; the second lays out two equal ones.
    let snap = await snapshot(page);
    const [first] = gridItems(snap);
    await drag(page, centre(first), centre(find(snap, "PlayCanvas/RescueArea")));
    const pair = await waitForScene(page, "two equal items on the second stage", (s) => {
      const items = gridItems(s).filter((o) => o.components.GrabItemBehaviour.state === "Stable");
      for (const a of items)
        for (const b of items) {
          const ga = a.components.GrabItemBehaviour, gb = b.components.GrabItemBehaviour;
          if (a !== b && ga.type === gb.type && ga.grade === gb.grade)
            return [a, b];
        }
      return null;
    });
    await frames(30);
    const [a, b] = pair;
    const { type, grade } = a.components.GrabItemBehaviour;
    await drag(page, centre(a), centre(b));
    snap = await waitForScene(page, "the merged item", (s) => {
      const items = gridItems(s);
      return items.length === 1 && items[0].components.GrabItemBehaviour.state === "Stable" && s;
    });
    const merged = gridItems(snap)[0].components.GrabItemBehaviour;
    assert.equal(merged.type, type);
    assert.equal(merged.grade, grade + 1);
    assert.deepEqual(merged.cell, b.components.GrabItemBehaviour.cell, "the merged item stands where it was dropped");
  });

  test("after a won level a reload resumes at the next level", async () => {
    let snap = await snapshot(page);
    await drag(page, centre(gridItems(snap)[0]), centre(find(snap, "PlayCanvas/RescueArea")));
    snap = await waitForScene(page, "the success panel", (s) => find(s, "HudCanvas/SuccessResultUI").active && s, 30000);
    await frames(60);
    snap = await snapshot(page);
    await tap(page, find(snap, "HudCanvas/SuccessResultUI/Card/NextButton"));
    await waitForScene(page, "the next level", (s) => s.flow === "FlowInGame" && levelCaption(s) === "LEVEL 2" && gridItems(s).length > 0);
    assert.ok(log.some((l) => l.startsWith("[LV] 1 ")), "the second level loaded");
    const stored = await page.evaluate(() => window.brinvale.settled());
    const saves = await page.evaluate(() => window.brinvale.saves());
    assert.ok(stored >= 1 && saves.stored === saves.written, `every write stored (${JSON.stringify(saves)})`);

    log.length = 0;
    await open();
    snap = await waitForScene(page, "the level after the reload", (s) => s.flow === "FlowInGame" && gridItems(s).length > 0 && s);
    assert.equal(levelCaption(snap), "LEVEL 2");
    assert.ok(log.some((l) => l.startsWith("[LV] 1 ")), "the reload loaded the second level");
    assert.ok(log.some((l) => l.includes('"gameLevel":1')), "the saved player is one level up");
  });

  test("a screenshot of the phone page shows the game, not a blank screen", async () => {
    await frames(60);
    const file = path.join(OUT, "phone-page.png");
    const png = await page.screenshot({ path: file, type: "png" });
    const picture = decodePng(Buffer.from(png));
    assert.equal(picture.width, 540);
    assert.equal(picture.height, 960);
    const spread = colourSpread(picture);
    assert.ok(spread.colours > 200, `${spread.colours} colours`);
    assert.ok(spread.topShare < 0.6, `one colour covers ${(spread.topShare * 100).toFixed(0)}% of the screen`);
  });

  test("once loaded, the page plays offline, its progress still there", async () => {
    await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 20000 });
    await page.setOfflineMode(true);
    try {
      await open();
      const snap = await waitForScene(page, "the level offline", (s) => s.flow === "FlowInGame" && gridItems(s).length > 0 && s);
      assert.equal(levelCaption(snap), "LEVEL 2");
    } finally {
      await page.setOfflineMode(false);
    }
  });

  test("a browser that cannot run the game gets a screen that says so", async () => {
    for (const [what, lacking, expected] of [
      ["no WebAssembly", () => { delete window.WebAssembly; }, /It needs WebAssembly/],
      ["WebAssembly too old for the game's", () => {
        WebAssembly.instantiate = () => Promise.reject(new WebAssembly.CompileError("return_call: invalid opcode"));
      }, /It needs a newer browser/],
    ]) {
      const other = await browser.newPage();
      await other.evaluateOnNewDocument(lacking);
      await other.goto(URL_BASE, { waitUntil: "load" });
      await other.waitForFunction(() => window.brinvale && window.brinvale.state.status === "error", { timeout: 30000 });
      const text = await other.evaluate(() => (document.getElementById("error").hidden ? "" : document.getElementById("error").innerText));
      assert.match(text, /This browser cannot run Brinvale/, what);
      assert.match(text, expected, what);
      await other.close();
    }
  });

  test("the game's flags come from the address, and a wrong one shows a readable error screen", async () => {
    const { state } = await open("?seed=3");
    assert.deepEqual(state.flags, ["--seed", "3", "--data-dir", "/data"]);
    await waitForScene(page, "the level with seed 3", (s) => s.flow === "FlowInGame" && gridItems(s).length > 0);

    await page.goto(URL_BASE + "?no-such-flag=1", { waitUntil: "load" });
    await page.waitForFunction(() => window.brinvale && window.brinvale.state.status === "error", { timeout: 60000 });
    const shown = await page.evaluate(() => ({
      visible: !document.getElementById("error").hidden,
      text: document.getElementById("error").innerText,
      flags: window.brinvale.flags,
    }));
    assert.equal(shown.visible, true);
    assert.match(shown.text, /no-such-flag/);
    assert.deepEqual(shown.flags.slice(0, 2), ["--no-such-flag", "1"]);
  });
});
