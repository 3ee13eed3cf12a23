// The browser build's baked glyphs hold every character of every
// catalogue's translations (po/*.po) and every accented letter of the
// pseudo-language, at every size baked: the page never lacks a character
// the native game draws in another language.
//   node glyph_cover_check.js GLYPHS_BIN REPO_ROOT
'use strict';
const fs = require('fs');
const path = require('path');

const [bin, root] = process.argv.slice(2);
const bytes = fs.readFileSync(bin);
let at = 4;
const U32 = () => { at += 4; return bytes.readUInt32LE(at - 4); };
const U16 = () => { at += 2; return bytes.readUInt16LE(at - 2); };
if (bytes.toString('latin1', 0, 4) !== 'VGLY') throw new Error(`${bin}: not a glyphs file`);
const baked = new Map();  // size -> set of code points
for (let sizes = U32(); sizes > 0; sizes--) {
  const size = U32();
  U32();  // the ascent
  const codes = new Set();
  for (let n = U32(); n > 0; n--) {
    codes.add(U32());
    at += 1 + 2 + 2;  // half width, left, top
    const width = U16(), rows = U16();
    at += rows * Math.ceil(width / 8);
  }
  baked.set(size, codes);
}

// Each catalogue's translations: a msgstr and the quoted lines that go on with it.
const wanted = new Map();  // character -> where it comes from
const po = path.join(root, 'po');
for (const name of fs.readdirSync(po).filter((n) => n.endsWith('.po'))) {
  let inMsgstr = false;
  for (const line of fs.readFileSync(path.join(po, name), 'utf8').split('\n')) {
    if (line.startsWith('msgstr')) inMsgstr = true;
    else if (!line.startsWith('"')) inMsgstr = false;
    if (inMsgstr) for (const c of line.slice(line.indexOf('"'))) wanted.set(c, name);
  }
}
// The pseudo-language's letters, as its tables in the language code list them.
const language = fs.readFileSync(path.join(root, 'src/platform/core/language/language.cpp'), 'utf8');
for (const table of language.match(/k(Lower|Upper)\[26\] = \{[^}]*\}/g) || [])
  for (const letter of table.match(/"[^"]+"/g)) wanted.set(letter.slice(1, -1), 'the pseudo-language');

let missing = 0;
for (const [c, from] of wanted) {
  const code = c.codePointAt(0);
  if (code < 0x20) continue;
  for (const [size, codes] of baked) {
    if (!codes.has(code)) {
      console.log(`FAIL "${c}" (U+${code.toString(16).toUpperCase()}, ${from}) is not baked at size ${size}`);
      missing++;
    }
  }
}
console.log(`glyphs: ${wanted.size} characters of the catalogues and the pseudo-language at ${baked.size} sizes, ` +
            `${missing} missing`);
process.exit(missing || wanted.size < 26 * 2 ? 1 : 0);
