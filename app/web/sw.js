// Offline play: every file of the page is stored on install and served from the store first;
// a new build (a new version below, written by the build) replaces the old store.
const VERSION = 'quibzy-@QUIBZY_WEB_VERSION@';
const FILES = ['./', 'index.html', 'quibzy.js', 'quibzy.wasm', 'quibzy.data',
               'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(VERSION).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k !== VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin)
    return;
  // The page's own address with any query is the page.
  const key = url.pathname.endsWith('/') || url.pathname.endsWith('/index.html')
    ? 'index.html' : event.request;
  event.respondWith(caches.open(VERSION).then((cache) =>
    cache.match(key, {ignoreSearch: true}).then((hit) => hit || fetch(event.request))));
});
