// Plays the game offline once loaded. The page, after its first frame, puts the files it fetched (addresses
// named by their content) into this build's cache; this worker answers from there first, then from the
// network. The cache is named after the build, so a new build's page starts a cache of its own and the old
// ones go when its worker takes over.
const CACHE = "brinvale-@BUILD_VERSION@";

self.addEventListener("install", () => self.skipWaiting());

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith("brinvale-") && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  // The page itself, whatever the game's flags in its address, is the one page of the scope.
  const key = request.mode === "navigate" ? new URL("./", self.registration.scope).href : request;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(key))
      .then((hit) => hit || fetch(request)));
});
