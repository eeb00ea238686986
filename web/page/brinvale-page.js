// The page around the game: loading bar, error screen, the game's flags from the address, the canvas sized to
// whole pixels of the 9:16 picture, the data folder in the browser's storage, one game per browser, the phone's
// back gesture and orientation, and the service worker for offline play.
(function () {
  "use strict";

  const build = window.BRINVALE_BUILD || { version: "dev", files: {}, wasmBytes: 0, dataBytes: 0 };
  // A file's address named by its content, so that the browser may keep it for good.
  const versioned = (name) => (build.files && build.files[name] ? name + "?v=" + build.files[name] : name);
  const stage = document.getElementById("stage");
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const barFill = document.getElementById("bar-fill");
  const bar = document.getElementById("bar");
  const percent = document.getElementById("percent");
  const notice = document.getElementById("notice");
  const turnCard = document.getElementById("turn");
  const elsewhereCard = document.getElementById("elsewhere");
  const DATA_DIR = "/data";
  const state = {
    status: "loading", loaded: 0, error: null, firstFrameMs: null, flags: [], pixelRatio: 1, backing: null,
    held: [], elsewhere: false, persisted: null, storeError: null,
  };

  // ------------------------------------------------------------------ error screen and notices

  let failed = false;
  function showError(title, text, detail) {
    if (failed) return;
    failed = true;
    loading.hidden = true;
    document.getElementById("error-title").textContent = title;
    document.getElementById("error-text").textContent = text;
    document.getElementById("error-detail").textContent = detail || "";
    document.getElementById("error").hidden = false;
    state.status = "error";
    state.error = [title, text, detail].filter(Boolean).join(": ");
  }
  document.getElementById("error-retry").addEventListener("click", () => location.reload());

  // A short notice from the page itself, before the game runs; it goes by itself.
  function showNotice(text) {
    notice.textContent = text;
    notice.hidden = false;
    clearTimeout(showNotice.timer);
    showNotice.timer = setTimeout(() => { notice.hidden = true; }, 6000);
  }

  // ------------------------------------------------------------------ what the browser must offer

  function missingFeature() {
    if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") return "WebAssembly";
    if (!window.fetch || !window.Promise) return "fetch";
    // Only asked whether WebGL is known: making a context to find out costs a software renderer half a second.
    // A WebGL that is known but does not work is reported by the game itself.
    if (typeof WebGLRenderingContext === "undefined") return "WebGL";
    return null;
  }

  // ------------------------------------------------------------------ the game's flags from the address

  // "?autoplay&autoplay-levels=1&seed=3" -> ["--autoplay", "--autoplay-levels", "1", "--seed", "3"]. Only names
  // that look like the game's flags pass; the game itself says what it does not know.
  function flagsFromQuery(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (!/^[a-z][a-z0-9-]{0,40}$/.test(name)) continue;
      args.push("--" + name);
      if (value !== "") args.push(value);
    }
    if (!args.includes("--data-dir")) args.push("--data-dir", DATA_DIR);
    // The page's console is where support reads the game's log.
    if (!args.includes("--verbose")) args.push("--verbose");
    return args;
  }
  const flags = flagsFromQuery(location.search);
  state.flags = flags;

  // ------------------------------------------------------------------ the canvas on the screen

  // Drawing costs by the pixel: at ratio 3 a software GPU drops frames while a finger drags on the busiest stage,
  // at 2 none, and past 2 the picture looks no sharper on a phone (scripts/web-test --measure).
  const MAX_PIXEL_RATIO = Number(window.BRINVALE_MAX_PIXEL_RATIO) || 2;
  const ratioProperty =
    Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
    Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  const screenRatio = () => (ratioProperty && ratioProperty.get ? ratioProperty.get.call(window) : 1) || 1;
  let usedRatio = Math.min(screenRatio(), MAX_PIXEL_RATIO);
  // The game's window reads the pixel ratio from here: the one the canvas is laid out for.
  try {
    Object.defineProperty(window, "devicePixelRatio", { configurable: true, get: () => usedRatio });
  } catch (e) {
    console.warn("[PAGE] the pixel ratio cannot be set: " + e);
  }

  // The largest 9:16 canvas of whole css pixels (9m x 16m) inside the safe area, and a pixel ratio k / m for
  // it, so that its backing store is exactly 9k x 16k pixels: the picture fills it to the last pixel, with no
  // bar or seam at any edge.
  function layout() {
    const style = getComputedStyle(stage);
    const padLeft = parseFloat(style.paddingLeft) || 0, padTop = parseFloat(style.paddingTop) || 0;
    const width = stage.clientWidth - padLeft - (parseFloat(style.paddingRight) || 0);
    const height = stage.clientHeight - padTop - (parseFloat(style.paddingBottom) || 0);
    const m = Math.max(1, Math.min(Math.floor(width / 9), Math.floor(height / 16)));
    const wanted = Math.min(screenRatio(), MAX_PIXEL_RATIO);
    const k = Math.max(1, Math.round(m * wanted));
    // A hair over k / m: the backing size is the css size times the ratio, cut to whole pixels.
    usedRatio = (k + 0.001) / m;
    const real = screenRatio();
    const snap = (v) => Math.round(v * real) / real;
    canvas.style.width = 9 * m + "px";
    canvas.style.height = 16 * m + "px";
    canvas.style.left = snap(padLeft + (width - 9 * m) / 2) + "px";
    canvas.style.top = snap(padTop + (height - 16 * m) / 2) + "px";
    state.pixelRatio = k / m;
    state.backing = { width: 9 * k, height: 16 * k, cssWidth: 9 * m, cssHeight: 16 * m };
  }
  layout();
  // Before the game's own handler, which reads the size laid out here.
  window.addEventListener("resize", layout);
  if (window.visualViewport) window.visualViewport.addEventListener("resize", layout);

  // ------------------------------------------------------------------ loading bar

  const progress = { wasm: 0, data: 0, wasmTotal: build.wasmBytes || 1, dataTotal: build.dataBytes || 1 };
  function showProgress() {
    const done = Math.min(progress.wasm, progress.wasmTotal) + Math.min(progress.data, progress.dataTotal);
    const value = Math.floor((100 * done) / (progress.wasmTotal + progress.dataTotal));
    barFill.style.width = value + "%";
    bar.setAttribute("aria-valuenow", String(value));
    percent.textContent = value + "%";
    state.loaded = value;
  }

  // The game's code, fetched here so that its bytes count on the bar.
  async function fetchWasm(url) {
    const response = await fetch(url, { credentials: "same-origin" });
    if (!response.ok) throw new Error(url + ": " + response.status + " " + response.statusText);
    const length = Number(response.headers.get("Content-Length")) || 0;
    if (length && !response.headers.get("Content-Encoding")) progress.wasmTotal = length;
    if (!response.body || !response.body.getReader) {
      const bytes = await response.arrayBuffer();
      progress.wasm = progress.wasmTotal;
      showProgress();
      return bytes;
    }
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress.wasm = received;
      showProgress();
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }

  // ------------------------------------------------------------------ the data folder in the browser's storage

  // Every write the game reports is copied into IndexedDB; a save counts as stored once a copy that started
  // after it has finished on disk. Copies never overlap: one asked for while another runs follows it.
  //
  // A save never goes backwards: every copy bumps a counter shared by the origin's tabs, after checking that
  // no other tab stored a newer one since this tab read the folder. A tab that finds a newer save stores
  // nothing and loads that save instead.
  const SAVE_COUNTER = "brinvale-save-counter";
  const readCounter = () => {
    try {
      return Number(localStorage.getItem(SAVE_COUNTER)) || 0;
    } catch (e) {
      return 0;
    }
  };
  // The game shows it as it shows a data folder that cannot be written on the desktop, in the same words.
  function tellStoreFailing(failing, cause) {
    if (Module._brinvale_store_failing) Module.ccall("brinvale_store_failing", null, ["number", "string"], [failing ? 1 : 0, cause || ""]);
  }
  const store = {
    written: 0,
    stored: 0,
    counter: 0,
    running: false,
    again: false,
    failing: false,
    superseded: false,
    waiters: [],
    request() {
      this.written += 1;
      if (this.running) this.again = true;
      else this.run();
    },
    run() {
      if (this.superseded) return;
      const shared = readCounter();
      if (shared > this.counter) {
        this.supersede();
        return;
      }
      this.running = true;
      const target = this.written;
      FS.syncfs(false, (err) => {
        this.running = false;
        if (err) {
          this.fail(err);
        } else {
          this.counter = Math.max(readCounter(), this.counter) + 1;
          try {
            localStorage.setItem(SAVE_COUNTER, String(this.counter));
          } catch (e) {
            // Without local storage only this tab's order is kept, which the lock already makes the only one.
          }
          this.stored = target;
          state.storeError = null;
          if (this.failing) {
            this.failing = false;
            tellStoreFailing(false);
            console.log("[SAVE_STORE] the browser stores the game's data again");
          }
          console.log("[SAVE_STORED] " + target);
          this.waiters = this.waiters.filter((w) => (target >= w.count ? (w.resolve(target), false) : true));
        }
        if (this.again) {
          this.again = false;
          this.run();
        }
      });
    },
    fail(err) {
      state.storeError = String(err && err.message ? err.message : err);
      console.error("[SAVE_STORE] the browser did not store the game's data: " + state.storeError);
      if (!this.failing) tellStoreFailing(true, err && err.name === "QuotaExceededError"
        ? "the browser's storage is full" : "the browser refused to store it");
      this.failing = true;
    },
    // Another tab stored a newer save: this one's progress is older, so the newer one is loaded.
    supersede() {
      this.superseded = true;
      console.warn("[SAVE_STORE] another tab stored a newer save; loading it");
      location.reload();
    },
    // Resolves once every write reported so far is stored.
    settled() {
      const count = this.written;
      if (this.stored >= count) return Promise.resolve(this.stored);
      return new Promise((resolve) => this.waiters.push({ count, resolve }));
    },
  };

  // The database the data folder is kept in: its writes are flushed to disk before they count as done, and a
  // connection the browser closed (site data cleared while playing) is dropped, so that the next copy opens
  // the database again and stores the whole folder anew.
  function hardenStorage() {
    const getDB = IDBFS.getDB;
    IDBFS.getDB = (name, callback) =>
      getDB(name, (err, db) => {
        if (!err && db && !db.__brinvale) {
          db.__brinvale = true;
          const transaction = db.transaction.bind(db);
          db.transaction = (stores, mode, options) => transaction(stores, mode, Object.assign({ durability: "strict" }, options));
          const drop = () => {
            if (IDBFS.dbs[name] === db) delete IDBFS.dbs[name];
          };
          db.addEventListener("close", drop);
          db.addEventListener("versionchange", () => {
            drop();
            db.close();
          });
        }
        callback(err, db);
      });
  }

  function mountDataFolder() {
    hardenStorage();
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    Module.addRunDependency("brinvale-data");
    store.counter = readCounter();
    FS.syncfs(true, (err) => {
      if (err) {
        console.error("[SAVE_STORE] the browser's stored data cannot be read: " + err);
        showNotice("Stored progress cannot be read in this browser; a new game starts.");
      }
      Module.removeRunDependency("brinvale-data");
    });
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => {
          state.persisted = granted;
          console.log("[SAVE_STORE] storage kept for good: " + granted);
        },
        () => { state.persisted = false; });
    }
  }

  // ------------------------------------------------------------------ the loop: awake, asleep, held

  // The game stops its loop while nothing is due; a touch, a key, a resize or the time due wakes it.
  let wakeTimer = 0;
  let asleep = false;
  function wake() {
    clearTimeout(wakeTimer);
    wakeTimer = 0;
    asleep = false;
    if (Module._brinvale_wake) Module._brinvale_wake();
  }
  for (const type of ["pointerdown", "pointermove", "pointerup", "touchstart", "touchmove", "touchend", "touchcancel",
    "mousedown", "mousemove", "mouseup", "wheel", "keydown", "keyup", "resize", "focus"])
    window.addEventListener(type, wake, { capture: true, passive: true });

  // Reasons the game is held (hidden, sideways, in another tab): it plays while there are none.
  const holds = new Set();
  function hold(reason, on) {
    const before = holds.size > 0;
    if (on) holds.add(reason);
    else holds.delete(reason);
    state.held = [...holds];
    const now = holds.size > 0;
    if (before !== now && Module._brinvale_hold && state.status === "running") Module._brinvale_hold(now ? 1 : 0);
  }

  // A phone may close a hidden tab without a word: the progress is written and stored as the tab hides, and
  // again as the page goes (a reload, a close).
  document.addEventListener("visibilitychange", () => hold("hidden", document.visibilityState === "hidden"));
  window.addEventListener("pagehide", () => {
    if (Module._brinvale_hold && state.status === "running") {
      Module._brinvale_hold(1);
      if (holds.size === 0) Module._brinvale_hold(0);
    }
  });

  // Sideways on a phone the picture would be a strip: a card asks to turn the phone, and the game waits.
  const sideways = window.matchMedia("(orientation: landscape) and (pointer: coarse)");
  function showOrientation() {
    turnCard.hidden = !sideways.matches || state.elsewhere || failed;
    hold("sideways", sideways.matches);
  }
  sideways.addEventListener("change", showOrientation);

  // The back gesture does what Escape does: a history entry of the page's own is kept while the game runs, and
  // going back from it closes the open menu or opens the pause menu, and puts the entry back.
  function keepHistoryEntry() {
    if (!history.state || !history.state.brinvale) history.pushState({ brinvale: true }, "");
  }
  window.addEventListener("popstate", () => {
    if (state.status !== "running") return;
    keepHistoryEntry();
    if (Module._brinvale_back) Module._brinvale_back();
  });

  // ------------------------------------------------------------------ one game per browser

  // Two tabs playing one save would overwrite each other's progress. The tab that plays holds a lock; another
  // tab shows a card with a button to play there, which asks the playing tab to store its progress and stop.
  const LOCK = "brinvale-game";
  const channel = "BroadcastChannel" in window ? new BroadcastChannel("brinvale-game") : null;
  const tabId = Math.random().toString(36).slice(2);
  let releaseLock = null;
  let playing = false;

  function showElsewhere() {
    state.elsewhere = true;
    elsewhereCard.hidden = false;
    loading.hidden = true;
    turnCard.hidden = true;
    if (state.status === "loading") state.status = "elsewhere";
  }

  // Stops the game here for the tab that asked: the progress is stored first, then the lock is let go.
  function yieldToOtherTab() {
    if (!playing) return;
    playing = false;
    showElsewhere();
    hold("elsewhere", true);
    store.settled().then(() => {
      if (releaseLock) releaseLock();
      releaseLock = null;
    });
  }

  if (channel) {
    channel.addEventListener("message", (e) => {
      const message = e.data || {};
      if (message.from === tabId) return;
      if (message.type === "take") yieldToOtherTab();
      // Without Web Locks, a tab that starts asks who plays; the playing tab answers.
      if (message.type === "who" && playing) channel.postMessage({ type: "here", from: tabId });
    });
  }

  // Another tab took the game from this one without waiting for it (its "Play here" found this tab unable
  // to answer): this one stops as it would have.
  function lostLock() {
    releaseLock = null;
    if (!playing) return;
    playing = false;
    showElsewhere();
    hold("elsewhere", true);
  }

  // Holds the lock until released (yieldToOtherTab). `mode` "start": waits a moment, since a reload's old page
  // lets go of it a little after the new one asks; "take": waits for the playing tab to store and let go;
  // "steal": takes it from a tab that did not answer. Resolves true once held, false when another tab holds it.
  function takeLock(mode) {
    if (navigator.locks && navigator.locks.request) {
      return new Promise((resolve) => {
        let granted = false;
        let options = { steal: true };
        if (mode !== "steal")
          options = window.AbortSignal && AbortSignal.timeout
            ? { signal: AbortSignal.timeout(mode === "take" ? 3000 : 1500) } : { ifAvailable: true };
        navigator.locks.request(LOCK, options, (lock) => {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          granted = true;
          resolve(true);
          return new Promise((release) => { releaseLock = release; });
        }).catch(() => {
          if (granted) lostLock();
          else resolve(false);
        });
      });
    }
    if (!channel) return Promise.resolve(true);
    // The fallback: a playing tab answers "here" within a moment; none answering means this tab may play.
    return new Promise((resolve) => {
      let answered = false;
      const listen = (e) => {
        if (e.data && e.data.type === "here") answered = true;
      };
      channel.addEventListener("message", listen);
      channel.postMessage({ type: "who", from: tabId });
      setTimeout(() => {
        channel.removeEventListener("message", listen);
        resolve(mode !== "start" || !answered);
      }, mode === "start" ? 300 : 600);
    });
  }

  // Asks the playing tab to store its progress and let go, and takes the game from it if it does not.
  async function takeGame() {
    if (channel) channel.postMessage({ type: "take", from: tabId });
    return (await takeLock("take")) || takeLock("steal");
  }

  document.getElementById("play-here").addEventListener("click", () => {
    // A tab whose game was stopped starts afresh, so that it plays the progress the other tab stored.
    if (state.status !== "elsewhere") {
      sessionStorage.setItem("brinvale-play-here", "1");
      location.reload();
      return;
    }
    takeGame().then((held) => {
      if (!held) return;
      elsewhereCard.hidden = true;
      state.elsewhere = false;
      startGame();
    });
  });

  // ------------------------------------------------------------------ what tests and support can ask

  window.brinvale = {
    state,
    flags,
    // The scene snapshot as JSON text (the --dump-scene schema), or null before the game runs.
    snapshot() {
      if (!Module._brinvale_snapshot) return null;
      const text = Module._brinvale_snapshot();
      return text ? Module.UTF8ToString(text) : null;
    },
    // Frames the game ran and the milliseconds of game time (stepping and drawing) they took.
    frameStats() {
      if (!Module._brinvale_frame_stats) return { frames: 0, gameMs: 0 };
      const out = Module._malloc(16);
      Module._brinvale_frame_stats(out);
      const stats = { frames: Module.getValue(out, "double"), gameMs: Module.getValue(out + 8, "double") };
      Module._free(out);
      return stats;
    },
    // The sound output: "suspended" until the player first touches the page (browsers allow no sooner),
    // "running" after; "none" without a sound device.
    soundState() {
      const sdl = Module.SDL2;
      return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
    },
    // How many data writes the game reported and how many of them are stored.
    saves() {
      return { written: store.written, stored: store.stored, counter: store.counter, failing: store.failing };
    },
    settled: () => store.settled(),
    // Whether the loop is asleep (idle), for tests of the frame cost.
    asleep: () => asleep,
  };

  // ------------------------------------------------------------------ the game's module

  window.Module = {
    canvas,
    arguments: flags,
    preRun: [mountDataFolder],
    print(line) {
      console.log(line);
    },
    printErr(line) {
      console.warn(line);
      // The game's own failures are one line "brinvale: ..."; they end the run.
      if (/^brinvale: /.test(line)) {
        if (state.status === "running") showError("The game stopped", "Reload the page to play again.", line.slice(10));
        else showError("The game cannot start", "Reload the page to try again.", line.slice(10));
      }
    },
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) {
        progress.data = Number(m[1]);
        progress.dataTotal = Number(m[2]) || progress.dataTotal;
        showProgress();
      }
    },
    locateFile(path) {
      return /(^|\/)brinvale\.data$/.test(path) ? versioned("brinvale.data") : path;
    },
    instantiateWasm(imports, done) {
      fetchWasm(versioned("brinvale.wasm"))
        .then((bytes) => WebAssembly.instantiate(bytes, imports))
        .then((result) => done(result.instance, result.module))
        .catch((e) => {
          // A browser too old for the game's WebAssembly (tail calls, exceptions) cannot compile it.
          if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError)
            showError("This browser cannot run Brinvale", "It needs a newer browser: a current Chrome, Firefox or Safari.", String(e));
          else showError("The game cannot start", "Its files did not load. Check the connection and try again.", String(e));
        });
      return {};
    },
    onRuntimeInitialized() {
      progress.wasm = progress.wasmTotal;
      progress.data = progress.dataTotal;
      showProgress();
    },
    postRun: [
      () => {
        if (failed) return;
        // The first frame is drawn on the next animation frame; then the loading screen goes.
        requestAnimationFrame(() =>
          requestAnimationFrame(() => {
            if (failed) return;
            loading.hidden = true;
            state.firstFrameMs = performance.now();
            keepHistoryEntry();
            showOrientation();
            if (document.visibilityState === "hidden") hold("hidden", true);
            state.status = "running";
            if (holds.size) Module._brinvale_hold(1);
            keepOffline();
          }));
      },
    ],
    onAbort(what) {
      showError("The game stopped", "Reload the page to play again.", String(what));
    },
    brinvaleStore() {
      store.request();
    },
    brinvaleSleep(seconds) {
      clearTimeout(wakeTimer);
      asleep = true;
      // Nothing due at all: only an event wakes the game (a timer this long would fire at once).
      wakeTimer = seconds < 86400 ? setTimeout(wake, Math.max(1, seconds * 1000)) : 0;
    },
    brinvaleEnded(reason) {
      if (reason) showError("The game stopped", "Reload the page to play again.", reason);
      else state.status = "ended";
    },
  };

  window.addEventListener("error", (e) => {
    if (state.status === "loading" && e.target && e.target.tagName === "SCRIPT")
      showError("The game cannot start", "Its files did not load. Check the connection and try again.", e.target.src);
  }, true);

  // A long press opens no menu and a double tap zooms nothing.
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("gesturestart", (e) => e.preventDefault());
  document.addEventListener("dblclick", (e) => e.preventDefault());

  // ------------------------------------------------------------------ offline

  // Once the first frame is up (so that nothing competes with the game's own download), the files this page
  // fetched are put in the offline cache, from the browser's HTTP cache where they already are, and only then
  // the service worker is registered. It answers from that cache.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || !window.caches || location.protocol === "file:") return;
    const here = new URL(".", location.href).href;
    const fetched = performance.getEntriesByType("resource")
      .map((entry) => entry.name)
      .filter((url) => url.startsWith(here) && /[?&]v=[0-9a-f]+/.test(url));
    caches.open("brinvale-" + build.version)
      .then((cache) => cache.addAll([here, ...new Set(fetched)]))
      .then(() => navigator.serviceWorker.register("sw.js"))
      .then(() => console.log("[OFFLINE] the game plays offline"))
      .catch((e) => console.warn("[OFFLINE] no offline play: " + e));
  }

  // ------------------------------------------------------------------ start

  function startGame() {
    playing = true;
    loading.hidden = false;
    state.status = "loading";
    showProgress();
    const script = document.createElement("script");
    script.src = versioned("brinvale.js");
    script.async = true;
    document.body.appendChild(script);
    showOrientation();
  }

  const missing = missingFeature();
  if (missing) {
    showError("This browser cannot run Brinvale", "It needs " + missing + ". Try a current Chrome, Firefox or Safari.");
    return;
  }
  showProgress();
  const playHere = sessionStorage.getItem("brinvale-play-here") === "1";
  sessionStorage.removeItem("brinvale-play-here");
  (playHere ? takeGame() : takeLock("start")).then((held) => {
    if (held) startGame();
    else showElsewhere();
  });
})();
