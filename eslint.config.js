// ESLint's checks of the page's JavaScript, run by the style_eslint test
// (tests/style). ESLint and its rule sets are the browser test's npm
// packages (tests/web/package.json).
'use strict';
const path = require('node:path');
const { createRequire } = require('node:module');
const fromTests = createRequire(path.join(__dirname, 'tests/web/package.json'));
const js = fromTests('@eslint/js');
const globals = fromTests('globals');

// What emscripten's output gives the code linked into it: a JS library's
// (--js-library) helpers and the module's memory and file system, seen by
// pre-js code too.
const emscripten = {
  mergeInto: 'readonly', LibraryManager: 'readonly', Module: 'writable', FS: 'readonly', PATH: 'readonly',
  HEAP8: 'readonly', HEAPU8: 'readonly', HEAP16: 'readonly', HEAP32: 'readonly', wasmMemory: 'readonly',
  wasmTable: 'readonly', Asyncify: 'readonly', UTF8ToString: 'readonly', _malloc: 'readonly', ABORT: 'readonly',
  // Our library's own objects (its "$" entries), global in the module.
  web: 'readonly', webPads: 'readonly', webWait: 'readonly',
};

// What functions the node scripts hand to the page use there: the game's
// module and the heavy-frame page's flag.
const page = {
  Module: 'readonly', FS: 'readonly', HEAPU8: 'readonly', LateFiles: 'readonly', web: 'readonly',
  cpuRead: 'writable',
};

// The service worker is a template: the build writes the list of the
// site's files where it says @FILES@. Read here with an empty list there.
const workerTemplate = {
  meta: { name: 'worker-template' },
  preprocess: (text) => [text.replace(/@FILES@/g, '[]')],
  postprocess: (messages) => messages.flat(),
};

module.exports = [
  { ignores: ['**/node_modules/', 'build*/'] },
  js.configs.recommended,
  // The page's scripts; the game's module is window.Module, the page's
  // language and its texts' translation are language.js's.
  {
    files: ['web/*.js'],
    ignores: ['web/sw.js'],
    languageOptions: {
      sourceType: 'script',
      globals: { ...globals.browser, Module: 'readonly', tr: 'readonly', pageLanguage: 'readonly' },
    },
  },
  // The service worker that keeps the page for offline play.
  {
    files: ['web/sw.js'],
    processor: workerTemplate,
    languageOptions: { sourceType: 'script', globals: globals.serviceworker },
  },
  // Linked into the game's module by emscripten.
  {
    files: ['src/platform/web/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser, ...emscripten } },
  },
  // Node scripts driving the browsers; functions they hand to the page run there.
  {
    files: ['tests/web/*.js', 'bench/web/*.js'],
    languageOptions: { sourceType: 'commonjs', globals: { ...globals.node, ...globals.browser, ...page } },
  },
  // This file.
  { files: ['eslint.config.js'], languageOptions: { sourceType: 'commonjs', globals: globals.node } },
];
