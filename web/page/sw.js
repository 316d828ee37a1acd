// The service worker: keeps the site's files in the browser, so that the
// page, once loaded, starts and works without the network, and can be added
// to a phone's home screen. scripts/web.sh writes the build's mark in place
// of BUILD: a new build is a new worker, which fetches the new files, takes
// over and throws the old ones away; a page open meanwhile keeps what it
// loaded, and the next load gets the new build.
'use strict';

var kCache = 'triven-@BUILD@';
var kFiles = ['./', 'index.html', 'style.css', 'facts.js', 'words.js', 'triven.js', 'guide.html',
              'triven-web.js', 'triven-web.wasm', 'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(kCache).then(function (cache) {
    // Past the HTTP cache: the files of this very build.
    return cache.addAll(kFiles.map(function (f) { return new Request(f, { cache: 'reload' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n.indexOf('triven-') === 0 && n !== kCache; })
                            .map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

// The site's files from the cache; anything else from the network.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(kCache).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (kept) {
      return kept || fetch(request);
    });
  }));
});
