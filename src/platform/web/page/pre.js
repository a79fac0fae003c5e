// The first lines of the page's program (larvium.js), run before its own.
//
// The saved world lives in the browser's storage (IndexedDB), mounted as the
// working folder and read in before the program starts; the data files the
// page fetched go to a folder of their own.  A save loaded from a file waits
// beside the save under a name of its own until now, so that the program
// running then could not save over it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var page = Module['larviumPage'];
  FS.mkdir('/data');
  for (var name in page.dataFiles) FS.writeFile('/data/' + name, page.dataFiles[name]);
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('larvium-save');
  FS.syncfs(true, function(error) {
    if (error) page.storageFailed(String(error.message || error));
    FS.chdir('/save');
    page.takeImportedSave(FS, function() { removeRunDependency('larvium-save'); });
  });
});
// The page's script reads the screen memory through this.
Module['larviumHeap'] = function() { return HEAPU8; };
