// Runs before the game's main(): turns the page's address into the game's command line, puts
// the data folder on IndexedDB (read back before main() starts, written out after every save and
// when the page is hidden), unlocks the sound on the first touch and catches the browser's back
// button. In node (the headless runs) the command line is node's own and the data folder is a
// plain in-memory folder.
(function () {
  var inBrowser = typeof window !== 'undefined' && typeof document !== 'undefined';
  var dataDir = '/data';
  if (!inBrowser) return;

  // ?seed=N&autoplay=1&levels=N&scene=NAME&pilot=autopilot|careless, as on the command line.
  var query = new URLSearchParams(window.location.search);
  var args = ['--data-dir', dataDir];
  if (query.has('seed')) args.push('--seed', query.get('seed'));
  var autoplay = query.get('autoplay');
  if (autoplay !== null && autoplay !== '0' && autoplay !== 'false') args.push('--autoplay');
  if (query.has('levels')) args.push('--levels', query.get('levels'));
  if (query.has('scene')) args.push('--scene', query.get('scene'));
  if (query.has('pilot')) args.push('--pilot', query.get('pilot'));
  Module.arguments = args;

  // One IndexedDB write at a time; a save during a write queues one more after it.
  var syncing = false, again = false, pendingTimer = 0;
  Module.sdSyncs = 0;
  Module.sdSyncData = function (done) {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) console.error('web: the data folder was not saved to IndexedDB: ' + error);
      else Module.sdSyncs++;
      if (again) { again = false; Module.sdSyncData(); }
      if (done) done(error);
    });
  };
  function scheduleSync(path) {
    if (typeof path !== 'string' || path.indexOf(dataDir + '/') !== 0) return;
    if (pendingTimer) return;
    // Every file of one save lands before the write starts.
    pendingTimer = setTimeout(function () { pendingTimer = 0; Module.sdSyncData(); }, 0);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('sd-data');
    FS.syncfs(true, function (error) {
      if (error) console.error('web: the saved data could not be read from IndexedDB: ' + error);
      // Saves write a new file and rename it over the old one: each rename or removal in the
      // data folder schedules a write to IndexedDB.
      var rename = FS.rename, unlink = FS.unlink;
      FS.rename = function (from, to) {
        var result = rename.apply(this, arguments);
        scheduleSync(to);
        return result;
      };
      FS.unlink = function (path) {
        var result = unlink.apply(this, arguments);
        scheduleSync(path);
        return result;
      };
      removeRunDependency('sd-data');
    });
  });
  window.addEventListener('pagehide', function () { Module.sdSyncData(); });

  // Browsers start audio only after a gesture: resume OpenAL's audio contexts on the first one.
  function unlockAudio() {
    if (typeof AL !== 'undefined' && AL.contexts) {
      for (var id in AL.contexts) {
        var context = AL.contexts[id];
        if (context && context.audioCtx && context.audioCtx.state !== 'running') {
          context.audioCtx.resume();
        }
      }
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true });
  });

  // The back button: one history entry of our own, put back after each press.
  Module.sdBackPresses = 0;
  history.pushState({ sd: true }, '');
  window.addEventListener('popstate', function () {
    Module.sdBackPresses++;
    history.pushState({ sd: true }, '');
  });
})();
