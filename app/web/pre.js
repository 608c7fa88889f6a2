// Runs before the game's module: keeps the player's data folder (/data, on IndexedDB) written
// back. Every write, rename or removal under /data marks it changed; after each frame the game
// asks for a sync, which writes the changed files in one IndexedDB transaction, so a reload
// finds either the state before a save or the state after it.
Module.quibzySaves = {changed: false, syncing: false};

Module.quibzyWatchSaves = function() {
  const saves = Module.quibzySaves;
  const under = (path) => typeof path === 'string' && (path === '/data' || path.startsWith('/data/'));
  const mark = (fn, pathOf) => function() {
    const result = fn.apply(this, arguments);
    if (under(pathOf.apply(null, arguments)))
      saves.changed = true;
    return result;
  };
  FS.write = mark(FS.write, (stream) => stream && stream.path);
  FS.close = mark(FS.close, (stream) => stream && stream.path);
  FS.rename = mark(FS.rename, (from, to) => to);
  FS.unlink = mark(FS.unlink, (path) => path);
  FS.rmdir = mark(FS.rmdir, (path) => path);
  FS.mkdir = mark(FS.mkdir, (path) => path);
  // A page being closed or hidden writes back what is pending.
  const flush = () => { if (saves.changed) Module.quibzySyncIfChanged(); };
  addEventListener('pagehide', flush);
  document.addEventListener('visibilitychange', flush);
};

Module.quibzySyncIfChanged = function() {
  const saves = Module.quibzySaves;
  if (!saves.changed || saves.syncing)
    return;
  saves.changed = false;
  saves.syncing = true;
  FS.syncfs(false, function(err) {
    saves.syncing = false;
    if (err) {
      saves.changed = true;
      console.warn('quibzy: saving to the browser storage failed: ' + err);
    }
    if (Module.quibzySynced)
      Module.quibzySynced(err);
  });
};

// Mounts /data on IndexedDB and loads it, then starts the game.
Module.quibzyLoadSaves = function() {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  FS.syncfs(true, function(err) {
    if (err)
      console.warn('quibzy: saved data could not be read: ' + err);
    Module.quibzyWatchSaves();
    Module.ccall('QuibzyStart', null, [], []);
  });
};
