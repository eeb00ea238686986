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

// While one level gives way to the next, a snapshot may hold both level scenes; what the player plays is the
// active scene (with the system scene that stays).
const inPlay = (snap) => snap.objects.filter((o) => o.scene === snap.activeScene || o.scene === "System");
const find = (snap, p) => inPlay(snap).find((o) => o.path === p);
const gridItems = (snap) =>
  inPlay(snap).filter((o) => o.path.endsWith("GridCanvasRoot/GridItem") && o.active &&
    o.components.GrabItemBehaviour && !o.components.GrabItemBehaviour.empty);
const levelCaption = (snap) => find(snap, "HudCanvas/ProgressStone/LevelCaption").components.Text.text;
const controller = (snap) => {
  const o = inPlay(snap).find((x) => x.components.BrinvaleController);
  return o ? o.components.BrinvaleController : null;
};
// The level is there to play: its controller takes gestures and its grid has grown in.
const playable = (s) => {
  const c = controller(s);
  return s.flow === "FlowInGame" && c && c.interactable && !c.pause && c.step === "Playing" &&
    gridItems(s).length > 0 && gridItems(s).every((o) => o.components.GrabItemBehaviour.state === "Stable") && s;
};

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
    await waitForScene(page, "the next level", (s) => playable(s) && levelCaption(s) === "LEVEL 2");
    assert.ok(log.some((l) => l.startsWith("[LV] 1 ")), "the second level loaded");
    const stored = await page.evaluate(() => window.brinvale.settled());
    const saves = await page.evaluate(() => window.brinvale.saves());
    assert.ok(stored >= 1 && saves.stored === saves.written, `every write stored (${JSON.stringify(saves)})`);

    log.length = 0;
    await open();
    snap = await waitForScene(page, "the level after the reload", playable);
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
      // A browser of its own: this one's game holds the lock of the origin's one game.
      const context = await browser.createBrowserContext();
      const other = await context.newPage();
      await other.evaluateOnNewDocument(lacking);
      await other.goto(URL_BASE, { waitUntil: "load" });
      await other.waitForFunction(() => window.brinvale && window.brinvale.state.status === "error", { timeout: 30000 });
      const text = await other.evaluate(() => (document.getElementById("error").hidden ? "" : document.getElementById("error").innerText));
      assert.match(text, /This browser cannot run Brinvale/, what);
      assert.match(text, expected, what);
      await context.close();
    }
  });

  test("the game's flags come from the address, and a wrong one shows a readable error screen", async () => {
    const { state } = await open("?seed=3");
    assert.deepEqual(state.flags, ["--seed", "3", "--data-dir", "/data", "--verbose"]);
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

// ------------------------------------------------------------------ a phone at 412 x 915, pixel ratio 2.6

const PHONE = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const LAUNCH_ARGS = ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
  "--autoplay-policy=user-gesture-required"];

async function phonePage(context, log, viewport = PHONE) {
  const page = await context.newPage();
  await page.setViewport(viewport);
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("pageerror: " + e.message));
  return page;
}

async function openGame(page, query = "") {
  await page.goto(URL_BASE + query, { waitUntil: "load" });
  await page.waitForFunction(() => window.brinvale && window.brinvale.state.status === "running", { timeout: 90000 });
  return waitForScene(page, "the level to play", playable, 60000);
}

// Stage 1 of the first level: its one item to the waiting character; answers once stage 2 can be played.
async function clearFirstStage(page) {
  const snap = await snapshot(page);
  await drag(page, centre(gridItems(snap)[0]), centre(find(snap, "PlayCanvas/RescueArea")));
  return waitForScene(page, "the second stage", (s) => controller(s) && controller(s).stage === 1 && playable(s), 30000);
}

// The page as a phone hides it (another app in front): the page sees the document hidden.
async function hidePage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// The page in front again.
async function showPage(page) {
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => "visible" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => false });
    document.dispatchEvent(new Event("visibilitychange"));
  });
}

// The game's notices (a save that could not be kept), as the system scene shows them.
const noticeBanner = (snap) => {
  const o = inPlay(snap).find((x) => x.components.PlayerNoticeBanner);
  return o ? o.components.PlayerNoticeBanner : null;
};

// A phone that closes a hidden tab gives it no word: the renderer is gone at once.
async function killPage(page) {
  const cdp = await page.createCDPSession();
  // The renderer never answers this one.
  cdp.send("Page.crash").catch(() => {});
  await new Promise((r) => setTimeout(r, 500));
  await page.close().catch(() => {});
}

describe("a phone's progress in the browser's storage", { concurrency: false }, () => {
  let browser;
  const log = [];

  before(async () => {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
  });
  after(async () => {
    writeFileSync(path.join(OUT, "console-storage.log"), log.join("\n") + "\n");
    if (browser) await browser.close();
  });

  test("a stage won is kept: a reload resumes at the stage reached", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    await openGame(page);
    await clearFirstStage(page);
    await page.evaluate(() => window.brinvale.settled());
    const snap = await openGame(page);
    assert.equal(levelCaption(snap), "LEVEL 1");
    assert.equal(controller(snap).stage, 1, "the second stage, not the first");
    const persisted = await page.evaluate(() => window.brinvale.state.persisted);
    assert.notEqual(persisted, null, "the page asked for storage that is kept");
    await context.close();
  });

  test("a tab hidden and then closed by the phone resumes at the stage reached, its last write stored", async () => {
    const context = await browser.createBrowserContext();
    let page = await phonePage(context, log);
    await openGame(page);
    await clearFirstStage(page);
    const before = await page.evaluate(() => window.brinvale.settled().then(() => window.brinvale.saves()));
    await hidePage(page);
    const after = await page.evaluate(() => window.brinvale.settled().then(() => window.brinvale.saves()));
    assert.ok(after.written > before.written, `hiding wrote the save (${JSON.stringify(before)} -> ${JSON.stringify(after)})`);
    assert.equal(after.stored, after.written, "and it is stored");
    assert.deepEqual(await page.evaluate(() => window.brinvale.state.held), ["hidden"], "a hidden page holds the game");
    await killPage(page);
    page = await phonePage(context, log);
    const snap = await openGame(page);
    assert.equal(controller(snap).stage, 1);
    await context.close();
  });

  test("a write the browser refuses to store shows the game's notice until a later one is stored", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    await openGame(page);
    await page.evaluate(() => window.brinvale.settled());
    // The browser's storage is full: every write into IndexedDB is refused.
    await page.evaluate(() => {
      window.storingPut = IDBObjectStore.prototype.put;
      IDBObjectStore.prototype.put = () => { throw new DOMException("The quota has been exceeded.", "QuotaExceededError"); };
    });
    await clearFirstStage(page);
    const banner = await waitForScene(page, "the notice", (s) => noticeBanner(s) && noticeBanner(s).shown && noticeBanner(s));
    assert.deepEqual(banner.texts, ["Your progress could not be saved (the browser's storage is full). It is kept " +
      "while the game runs and saved again at the next save point."]);
    let saves = await page.evaluate(() => window.brinvale.saves());
    assert.ok(saves.failing && saves.stored < saves.written, `not reported stored (${JSON.stringify(saves)})`);

    // Room again: the next save point (the tab hidden a moment) stores the stage, and the notice goes.
    await page.evaluate(() => { IDBObjectStore.prototype.put = window.storingPut; });
    await hidePage(page);
    saves = await page.evaluate(() => window.brinvale.settled().then(() => window.brinvale.saves()));
    assert.ok(!saves.failing && saves.stored === saves.written, JSON.stringify(saves));
    await showPage(page);
    await waitForScene(page, "the notice gone", (s) => noticeBanner(s) && !noticeBanner(s).shown);
    const snap = await openGame(page);
    assert.equal(controller(snap).stage, 1, "the stage the refused write held is stored");
    await context.close();
  });

  test("site data cleared while playing: the next save is stored again, and only reported stored once it is", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    await openGame(page);
    await page.evaluate(() => window.brinvale.settled());
    const cdp = await page.createCDPSession();
    await cdp.send("Storage.clearDataForOrigin", { origin: new URL(URL_BASE).origin, storageTypes: "all" });
    await clearFirstStage(page);
    const saves = await page.evaluate(() => window.brinvale.settled().then(() => window.brinvale.saves()));
    assert.equal(saves.failing, false, JSON.stringify(saves));
    // What is in IndexedDB itself, read apart from the game.
    const files = await page.evaluate(() => new Promise((resolve, reject) => {
      const req = indexedDB.open("/data");
      req.onsuccess = () => {
        const keys = req.result.transaction("FILE_DATA").objectStore("FILE_DATA").getAllKeys();
        keys.onsuccess = () => resolve(keys.result.map(String));
        keys.onerror = () => reject(keys.error);
      };
      req.onerror = () => reject(req.error);
    }));
    assert.ok(files.includes("/data/user"), `the save file is in IndexedDB (${files.join(", ")})`);
    const snap = await openGame(page);
    assert.equal(controller(snap).stage, 1);
    await context.close();
  });
});

describe("one download", { concurrency: false }, () => {
  let browser;
  const log = [];
  const figures = {};

  before(async () => {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
  });
  after(async () => {
    writeFileSync(path.join(OUT, "figures-download.json"), JSON.stringify(figures, null, 2) + "\n");
    console.log("web-test download figures: " + JSON.stringify(figures));
    if (browser) await browser.close();
  });

  // Every response's bytes on the wire while `run` goes, by address.
  async function networkBytes(page, run) {
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    const urls = new Map();
    const bytes = new Map();
    cdp.on("Network.responseReceived", (e) => urls.set(e.requestId, e.response.url));
    cdp.on("Network.loadingFinished", (e) => bytes.set(e.requestId, e.encodedDataLength));
    await run();
    await new Promise((r) => setTimeout(r, 500));
    const byUrl = {};
    for (const [id, n] of bytes) {
      const url = (urls.get(id) || "?").replace(URL_BASE, "/");
      byUrl[url] = (byUrl[url] || 0) + n;
    }
    return { total: [...bytes.values()].reduce((a, b) => a + b, 0), byUrl, requests: bytes.size };
  }

  test("the first visit downloads each file once, and a visit after it almost nothing", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    const first = await networkBytes(page, async () => {
      await openGame(page);
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null, { timeout: 30000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
    });
    const fetched = Object.keys(first.byUrl).filter((u) => /brinvale\.(wasm|data)/.test(u));
    assert.equal(fetched.length, 2, `the game's code and data fetched once each: ${fetched.join(", ")}`);
    assert.ok(fetched.every((u) => /\?v=[0-9a-f]{12}$/.test(u)), "by addresses named by their content");
    const big = Object.entries(first.byUrl).filter(([, n]) => n > 100000).map(([u]) => u.replace(/\?.*/, ""));
    assert.equal(new Set(big).size, big.length, `no large file twice: ${JSON.stringify(first.byUrl)}`);
    const repeat = await networkBytes(page, () => openGame(page));
    figures.firstVisitBytes = first.total;
    figures.repeatVisitBytes = repeat.total;
    assert.ok(repeat.total < 20000, `the repeat visit took ${repeat.total} bytes: ${JSON.stringify(repeat.byUrl)}`);
    await context.close();
  });

  test("without a service worker a repeat visit is answered from the browser's cache", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    const cdp = await page.createCDPSession();
    await cdp.send("Network.enable");
    await cdp.send("Network.setBypassServiceWorker", { bypass: true });
    await openGame(page);
    const repeat = await networkBytes(page, () => openGame(page));
    figures.repeatVisitBytesWithoutServiceWorker = repeat.total;
    assert.ok(repeat.total < 20000, `the repeat visit took ${repeat.total} bytes: ${JSON.stringify(repeat.byUrl)}`);
    await context.close();
  });
});

describe("one game per phone", { concurrency: false }, () => {
  let browser;
  const log = [];

  before(async () => {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
  });
  after(async () => {
    writeFileSync(path.join(OUT, "console-tabs.log"), log.join("\n") + "\n");
    if (browser) await browser.close();
  });

  test("a second tab says the game is open in another one; its button plays there with the first tab's progress", async () => {
    const context = await browser.createBrowserContext();
    const first = await phonePage(context, log);
    await openGame(first);
    await clearFirstStage(first);
    const second = await phonePage(context, log);
    await second.goto(URL_BASE, { waitUntil: "load" });
    await second.waitForFunction(() => window.brinvale && window.brinvale.state.status === "elsewhere", { timeout: 30000 });
    const card = await second.evaluate(() => {
      const el = document.getElementById("elsewhere");
      return { shown: !el.hidden, text: el.innerText, started: Boolean(window.Module && window.Module._brinvale_snapshot) };
    });
    assert.equal(card.shown, true);
    assert.match(card.text, /Brinvale is open in another tab/);
    assert.equal(card.started, false, "the second tab does not start a game of its own");

    await second.bringToFront();
    const button = await second.$("#play-here");
    const box = await button.boundingBox();
    assert.ok(box.height >= 48 && box.width >= 48, "the button fits a finger");
    await second.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    await second.waitForFunction(() => window.brinvale.state.status === "running", { timeout: 90000 });
    const snap = await waitForScene(second, "the level in the second tab", playable, 60000);
    assert.equal(controller(snap).stage, 1, "the second tab plays on from the first tab's stage");
    const firstState = await first.evaluate(() => ({
      held: window.brinvale.state.held, card: !document.getElementById("elsewhere").hidden,
    }));
    assert.ok(firstState.card && firstState.held.includes("elsewhere"), `the first tab stopped and says why (${JSON.stringify(firstState)})`);
    await context.close();
  });

  test("a save never goes backwards: a tab that finds a newer save stored stores nothing and loads that one", async () => {
    const context = await browser.createBrowserContext();
    const page = await phonePage(context, log);
    await openGame(page);
    await clearFirstStage(page);
    await page.evaluate(() => window.brinvale.settled());
    // Another tab (one without the lock, in a browser without Web Locks) went back to the first stage and
    // stored it later.
    await page.evaluate(() => {
      localStorage.setItem("brinvale-save-counter", String(window.brinvale.saves().counter + 5));
    });
    const reloaded = page.waitForNavigation({ timeout: 30000 });
    await hidePage(page);
    await reloaded;
    assert.ok(log.some((l) => l.includes("another tab stored a newer save")), "the page said why it reloads");
    await context.close();
  });
});

describe("phone-native controls and frame cost", { concurrency: false }, () => {
  let browser;
  let context;
  let page;
  const log = [];
  const figures = {};

  before(async () => {
    browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, args: LAUNCH_ARGS });
    context = await browser.createBrowserContext();
    page = await phonePage(context, log);
    await openGame(page);
  });
  after(async () => {
    writeFileSync(path.join(OUT, "console-controls.log"), log.join("\n") + "\n");
    writeFileSync(path.join(OUT, "figures-phone.json"), JSON.stringify(figures, null, 2) + "\n");
    console.log("web-test phone figures: " + JSON.stringify(figures));
    if (browser) await browser.close();
  });

  test("the back gesture does what Escape does: it opens the pause menu and then closes it, and the page stays", async () => {
    const address = page.url();
    await page.goBack();
    await waitForScene(page, "the pause menu", (s) => find(s, "HudCanvas/OptionMenu").active, 10000);
    assert.equal(page.url(), address);
    await frames(30);
    await page.goBack();
    await waitForScene(page, "the pause menu closed", (s) => !find(s, "HudCanvas/OptionMenu").active, 10000);
    assert.equal(page.url(), address);
    assert.equal(await page.evaluate(() => window.brinvale.state.status), "running");
  });

  test("sideways, a card asks to turn the phone and the game waits; upright, play goes on", async () => {
    await page.setViewport({ ...PHONE, width: PHONE.height, height: PHONE.width });
    await page.waitForFunction(() => !document.getElementById("turn").hidden, { timeout: 5000 });
    assert.match(await page.evaluate(() => document.getElementById("turn").innerText), /Turn your phone upright/);
    const held = await page.evaluate(() => window.brinvale.state.held);
    assert.deepEqual(held, ["sideways"]);
    const a = await page.evaluate(() => window.brinvale.frameStats().frames);
    await frames(30);
    assert.equal(await page.evaluate(() => window.brinvale.frameStats().frames), a, "no frame while sideways");
    await page.setViewport(PHONE);
    await page.waitForFunction(() => document.getElementById("turn").hidden, { timeout: 5000 });
    await frames(30);
    assert.ok((await page.evaluate(() => window.brinvale.frameStats().frames)) > a, "frames again upright");
    await waitForScene(page, "the level again", playable);
  });

  test("at four phone screens the canvas is whole pixels of the 9:16 picture, with no bar or seam at its edges", async () => {
    for (const [width, height, ratio] of [[360, 640, 3], [412, 915, 2.6], [390, 844, 3], [540, 960, 1]]) {
      await page.setViewport({ ...PHONE, width, height, deviceScaleFactor: ratio });
      await frames(20);
      const shown = await page.evaluate(() => {
        const c = document.getElementById("canvas");
        const r = c.getBoundingClientRect();
        return { width: c.width, height: c.height, box: { left: r.left, top: r.top, width: r.width, height: r.height } };
      });
      const where = `${width} x ${height} at ${ratio}`;
      assert.equal(shown.width * 16, shown.height * 9, `${where}: backing ${shown.width} x ${shown.height} is 9:16`);
      assert.ok(shown.box.width >= width - 9 || shown.box.height >= height - 16, `${where}: the canvas fills the screen`);
      const picture = decodePng(Buffer.from(await page.screenshot({ type: "png" })));
      // The outermost pixel rows and columns of the picture are the game's (no black bar inside the canvas).
      const px = (x, y) => {
        const i = (Math.round(y) * picture.width + Math.round(x)) * 4;
        return picture.pixels[i] + picture.pixels[i + 1] + picture.pixels[i + 2];
      };
      const s = picture.width / width;
      const { left, top } = shown.box;
      const right = left + shown.box.width, bottom = top + shown.box.height;
      let black = 0;
      for (let t = 0.1; t < 0.9; t += 0.1) {
        const x = (left + shown.box.width * t) * s, y = (top + shown.box.height * t) * s;
        for (const [a, b] of [[x, top * s + 0.5], [x, bottom * s - 1.5], [left * s + 0.5, y], [right * s - 1.5, y]])
          if (px(a, b) === 0) black += 1;
      }
      assert.equal(black, 0, `${where}: black pixels at the picture's edge`);
    }
    await page.setViewport(PHONE);
    await frames(30);
    await waitForScene(page, "the level again", playable);
  });

  test("the pause button fits a finger at 360 css pixels wide", async () => {
    await page.setViewport({ ...PHONE, width: 360, height: 640, deviceScaleFactor: 3 });
    await frames(20);
    const snap = await snapshot(page);
    const pause = find(snap, "HudCanvas/PauseButton");
    const a = await pagePoint(page, [pause.rect[0], pause.rect[1]]);
    const b = await pagePoint(page, [pause.rect[0] + pause.rect[2], pause.rect[1] + pause.rect[3]]);
    assert.ok(Math.abs(b.x - a.x) >= 48 && Math.abs(b.y - a.y) >= 48, `pause ${Math.abs(b.x - a.x)} x ${Math.abs(b.y - a.y)} css px`);
    await page.setViewport(PHONE);
    await frames(30);
  });

  test("an idle title asks for no animation frames; the game wakes at a touch", async () => {
    // Home through the pause menu.
    let snap = await waitForScene(page, "the level", playable);
    await tap(page, find(snap, "HudCanvas/PauseButton"));
    snap = await waitForScene(page, "the pause menu", (s) => find(s, "HudCanvas/OptionMenu").active && s);
    await frames(40);
    snap = await snapshot(page);
    await tap(page, find(snap, "HudCanvas/OptionMenu/Card/HomeButton"));
    snap = await waitForScene(page, "the title", (s) => s.flow === "FlowTitle" && inPlay(s).some((o) => o.path.endsWith("TapToPlayButton") && o.active) && s, 30000);
    await new Promise((r) => setTimeout(r, 3000));
    const cdp = await page.createCDPSession();
    await cdp.send("Performance.enable");
    const metric = async () => Object.fromEntries((await cdp.send("Performance.getMetrics")).metrics.map((m) => [m.name, m.value]));
    const m0 = await metric();
    const f0 = await page.evaluate(() => window.brinvale.frameStats().frames);
    await new Promise((r) => setTimeout(r, 5000));
    const m1 = await metric();
    const f1 = await page.evaluate(() => window.brinvale.frameStats().frames);
    figures.idleTitleFramesPerSecond = Number(((f1 - f0) / (m1.Timestamp - m0.Timestamp)).toFixed(2));
    figures.idleTitleMainThreadShare = Number(((m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp)).toFixed(4));
    assert.ok(f1 - f0 <= 15, `${f1 - f0} frames in 5 s on an idle title`);
    // A touch wakes the game at once.
    const button = inPlay(snap).find((o) => o.path.endsWith("TapToPlayButton"));
    await tap(page, button);
    await waitForScene(page, "the level from the title", playable, 30000);
  });

});
