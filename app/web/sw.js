// The service worker: the page, its code and its data kept in one cache per build, so the game
// starts with no network after the first visit. A new build (a new list of hashed names, put in
// by scripts/web_dist.mjs) installs its own cache whole, then the old one is dropped: a page is
// never served half from each. The leaderboard and the connectivity probe always go to the
// network (offline, they fail and the game says so).
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'pilot-zarvok-' + VERSION;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(FILES);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) {
      return n.indexOf('pilot-zarvok-') === 0 && n !== CACHE;
    }).map(function (n) { return caches.delete(n); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin) return;
  var scope = new URL(self.registration.scope).pathname;
  var rest = url.pathname.slice(scope.length);
  if (rest.indexOf('lb/') === 0 || rest === 'health') return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page's address may carry a query (?scene=…): it is the same page.
    var request = event.request.mode === 'navigate' ? './' : event.request;
    return cache.match(request, {ignoreSearch: true}).then(function (hit) {
      return hit || fetch(event.request);
    });
  }));
});
