// Runs a web-build navigation program (a test, a benchmark) under node: loads the browser build of Recast and Detour
// (the npm package @recast-navigation/wasm, from NODE_PATH or the web cache's node_modules),
// leaves it where NavWeb.js looks for it, as the page does, then starts the program.
//   node --no-experimental-fetch run.mjs build-web/tests/engine/nav/web/test_nav_web.js [--gtest_filter=...]
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(import.meta.url);
const [testProgram, ...testArgs] = process.argv.slice(2);
if (!testProgram) {
  console.error('usage: node --no-experimental-fetch run.mjs <test program .js> [test arguments]');
  process.exit(2);
}

const cache = process.env.WAVEGATE_WEB_CACHE || path.join(os.homedir(), '.cache', 'wavegate-web');
const searched = [...(process.env.NODE_PATH || '').split(path.delimiter).filter(Boolean), path.join(cache, 'node_modules')];
let recastPath;
try {
  recastPath = require.resolve('@recast-navigation/wasm', { paths: searched });
} catch {
  console.error(`@recast-navigation/wasm is not installed in ${searched.join(', ')}: run scripts/install-web-deps.sh`);
  process.exit(2);
}
const Recast = (await import(pathToFileURL(recastPath).href)).default;
globalThis.WavegateRecast = await Recast();

const program = path.resolve(testProgram);
process.argv = [process.argv[0], program, ...testArgs];
require(program);
