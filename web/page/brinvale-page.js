// The page around the game: loading bar, error screen, the game's flags from the address, the data folder in
// the browser's storage, the scene snapshot for tests and support, and the service worker for offline play.
(function () {
  "use strict";

  const build = window.BRINVALE_BUILD || { version: "dev", wasmBytes: 0, dataBytes: 0 };
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const barFill = document.getElementById("bar-fill");
  const bar = document.getElementById("bar");
  const percent = document.getElementById("percent");
  const notice = document.getElementById("notice");
  const DATA_DIR = "/data";
  const state = { status: "loading", loaded: 0, error: null, firstFrameMs: null, flags: [] };

  // ------------------------------------------------------------------ error screen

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
    return args;
  }
  const flags = flagsFromQuery(location.search);
  state.flags = flags;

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
  // after it has finished. Copies never overlap: one asked for while another runs follows it.
  const store = {
    written: 0,
    stored: 0,
    running: false,
    again: false,
    failedOnce: false,
    waiters: [],
    request() {
      this.written += 1;
      if (this.running) this.again = true;
      else this.run();
    },
    run() {
      this.running = true;
      const target = this.written;
      FS.syncfs(false, (err) => {
        this.running = false;
        if (err) {
          console.error("[SAVE_STORE] the browser did not store the game's data: " + err);
          if (!this.failedOnce) showNotice("Progress cannot be stored in this browser right now.");
          this.failedOnce = true;
        } else {
          this.stored = target;
          console.log("[SAVE_STORED] " + target);
          this.waiters = this.waiters.filter((w) => (target >= w.count ? (w.resolve(target), false) : true));
        }
        if (this.again) {
          this.again = false;
          this.run();
        }
      });
    },
    // Resolves once every write reported so far is stored.
    settled() {
      const count = this.written;
      if (this.stored >= count) return Promise.resolve(this.stored);
      return new Promise((resolve) => this.waiters.push({ count, resolve }));
    },
  };

  function mountDataFolder() {
    FS.mkdir(DATA_DIR);
    FS.mount(IDBFS, {}, DATA_DIR);
    Module.addRunDependency("brinvale-data");
    FS.syncfs(true, (err) => {
      if (err) {
        console.error("[SAVE_STORE] the browser's stored data cannot be read: " + err);
        showNotice("Stored progress cannot be read in this browser; a new game starts.");
      }
      Module.removeRunDependency("brinvale-data");
    });
  }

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
      return { written: store.written, stored: store.stored };
    },
    settled: () => store.settled(),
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
    instantiateWasm(imports, done) {
      fetchWasm("brinvale.wasm?v=" + build.version)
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
            state.status = "running";
            state.firstFrameMs = performance.now();
          }));
      },
    ],
    onAbort(what) {
      showError("The game stopped", "Reload the page to play again.", String(what));
    },
    brinvaleStore() {
      store.request();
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

  // ------------------------------------------------------------------ start

  const missing = missingFeature();
  if (missing) {
    showError("This browser cannot run Brinvale", "It needs " + missing + ". Try a current Chrome, Firefox or Safari.");
    return;
  }
  showProgress();
  const script = document.createElement("script");
  script.src = "brinvale.js?v=" + build.version;
  script.async = true;
  document.body.appendChild(script);

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("[OFFLINE] no service worker: " + e));
    });
  }
})();
