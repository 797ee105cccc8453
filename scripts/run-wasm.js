// Runs a program of the browser build under node, the way the page starts the game:
//   node --no-experimental-fetch scripts/run-wasm.js build-web/talkisle.js --headless --seed 3
// Lines the program prints go to stdout and stderr; the exit status is the program's own
// when it exits (the unit suites do), else 0 once it has nothing more to do.
'use strict';
const path = require('path');

const [program, ...args] = process.argv.slice(2);
if (!program) {
  console.error('usage: run-wasm.js PROGRAM.js [ARGUMENTS...]');
  process.exit(2);
}
const factory = require(path.resolve(program));
const folder = path.dirname(path.resolve(program));
factory({
  arguments: args,
  locateFile: (file) => path.join(folder, file),
  print: (line) => console.log(line),
  printErr: (line) => console.error(line),
  quit: (status) => process.exit(status),
}).catch((error) => {
  console.error(`${path.basename(program)}: ${error && error.message ? error.message : error}`);
  process.exit(1);
});
