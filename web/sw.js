// Keeps an offline copy of the game. web/package.sh writes the version (a hash of the built
// files) and the list below, so every new build installs a new cache and drops the old one.
"use strict";
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `talkisle-${VERSION}`;

self.addEventListener("install", (event) => {
  // cache: "no-cache" revalidates with the server, so a build is never cached from an old copy.
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "no-cache" }))))
      .then(() => self.skipWaiting())
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((keys) =>
        Promise.all(keys.filter((key) => key.startsWith("talkisle-") && key !== CACHE).map((key) => caches.delete(key)))
      )
      .then(() => self.clients.claim())
  );
});

// The page's own files come from the cache (the page with any query string, since the query
// holds the game's options); everything else goes to the network.
self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  const scope = new URL(self.registration.scope);
  const relative = url.pathname.startsWith(scope.pathname) ? url.pathname.slice(scope.pathname.length) : null;
  const key = relative === "" ? "index.html" : relative;
  if (key === null || !FILES.includes(key)) return;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(key).then((hit) => hit || fetch(request))
    )
  );
});
