// Keeps one build of the page for playing offline. The build writes its
// version (made from every file's content) and its files with their hashes
// in here, so a new build is a new worker: it fetches the new files into a
// cache of its own, checks each against its hash, and only then takes over
// and drops the old cache. Old and new files never mix: a page asks for the
// game's files by their hashes, and a file that does not match is refused.
'use strict';
var VERSION = '@VERSION@';
var FILES = @FILES@;
var CACHE = 'vermina-' + VERSION;
var PAGE = new URL('./', self.location).href;

function Hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
}
function Checked(response, hash) {
  if (!response.ok) return Promise.reject(new Error(response.url + ': ' + response.status));
  return response.clone().arrayBuffer().then(function (body) {
    return crypto.subtle.digest('SHA-256', body);
  }).then(function (digest) {
    if (Hex(digest) !== hash) throw new Error(response.url + ': not this build');
    return response;
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return Promise.all(FILES.map(function (file) {
      // A file named by its hash may come from the browser's cache (the page
      // has just downloaded it); the page itself is asked for afresh.
      var fresh = file.url.indexOf('?v=') < 0;
      return fetch(file.url, {cache: fresh ? 'no-cache' : 'default'}).then(function (response) {
        return Checked(response, file.hash);
      }).then(function (response) { return cache.put(file.url, response); });
    }));
  }).then(function () {
    return self.skipWaiting();
  }, function (error) {
    // Half a build is no build: try again at the next visit.
    return caches.delete(CACHE).then(function () { throw error; });
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('vermina-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () {
    // The page's own request starts while the worker wakes up.
    if (self.registration.navigationPreload) return self.registration.navigationPreload.enable();
  }).then(function () { return self.clients.claim(); }));
});

// The page itself comes from the network when it answers (so a new build
// shows at once), from the cache when it does not answer in a few seconds.
function Page(request, preloaded) {
  var cached = function () {
    return caches.open(CACHE).then(function (cache) { return cache.match(PAGE); }).then(function (hit) {
      return hit || Response.error();
    });
  };
  var network = Promise.resolve(preloaded).then(function (response) {
    return response || fetch(request);
  }).then(function (response) {
    if (!response.ok) throw new Error(String(response.status));
    return response;
  });
  var late = new Promise(function (resolve) { setTimeout(resolve, 4000); }).then(function () {
    throw new Error('slow');
  });
  return Promise.race([network, late]).catch(cached);
}

// A file named by its hash that this build does not hold (a newer page
// asking, or an older one) comes from the network only if it matches.
function Other(request) {
  var url = new URL(request.url);
  var hash = url.searchParams.get('v');
  if (!hash) return fetch(request);
  return fetch(request).then(function (response) { return Checked(response, hash); }).catch(function () {
    return new Response('', {status: 503, statusText: 'not this build'});
  });
}

// The page is served cross-origin isolated, which gives it the browser's
// exact clock (elsewhere rounded to 0.1 ms) and leaves it free to share
// memory between threads; offline, or from a server that leaves the
// headers out, the worker adds them.
function Isolated(response) {
  if (response.type !== 'basic' && response.type !== 'default' || response.redirected ||
      response.headers.get('Cross-Origin-Embedder-Policy')) return response;
  var headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers: headers});
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(Page(request, event.preloadResponse).then(Isolated));
    return;
  }
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request);
  }).then(function (hit) { return hit || Other(request); }));
});
