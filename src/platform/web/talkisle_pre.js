// Runs inside createTalkIsle() before the game's main: keeps the page's state object, and
// brings the folder of stored files (/persist) in from IndexedDB before the game reads it.
(function () {
  var page = globalThis.talkisle || (globalThis.talkisle = {});
  if (!page.state) page.state = 'loading';

  var persistMounted = false;
  var syncing = false;
  var again = false;

  // After every flush: one copy out at a time; a flush meanwhile is copied out after it.
  // IDBFS writes a copy in one IndexedDB transaction, so it lands whole or not at all.
  Module.talkislePersist = function () {
    if (!persistMounted) return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (failure) {
      syncing = false;
      if (failure) err('talkisle: stored settings could not be saved in the browser: ' + failure);
      if (again) {
        again = false;
        Module.talkislePersist();
      }
    });
  };

  Module.preRun = [].concat(Module.preRun || []);
  Module.preRun.push(function () {
    FS.mkdir('/persist');
    // Under node (the unit suites) there is no IndexedDB: the folder stays in memory.
    if (typeof indexedDB == 'undefined') return;
    FS.mount(IDBFS, {}, '/persist');
    addRunDependency('talkisle-persist');
    FS.syncfs(true, function (failure) {
      if (failure) err('talkisle: stored settings could not be read from the browser: ' + failure);
      persistMounted = true;
      removeRunDependency('talkisle-persist');
    });
  });
})();
