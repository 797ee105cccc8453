// The unit suites under node: the variables the tests read (TALKISLE_DATA, XDG_DATA_HOME,
// TMPDIR, ...) come from the process, as they do for the desktop's suites.
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  for (var name in process.env) {
    if (/^(TALKISLE_|XDG_)/.test(name) || name == 'TMPDIR' || name == 'HOME') ENV[name] = process.env[name];
  }
});
