// Opens a page in headless chromium and prints what it logs until a line
// with "heavy frame" (the browser build's frame benchmark). puppeteer-core
// is the browser test's (tests/web):
//   NODE_PATH=tests/web/node_modules node bench/web/bench.js DIR
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const dir = path.resolve(process.argv[2]);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname;
  const file = path.join(dir, name === '/' ? 'index.html' : path.normalize(name));
  if (!file.startsWith(dir) || !fs.existsSync(file)) return res.writeHead(404), res.end();
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
server.listen(0, '127.0.0.1', async () => {
  const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--no-first-run']});
  const page = await browser.newPage();
  const done = new Promise((resolve) => page.on('console', (m) => {
    console.log(m.text());
    if (m.text().includes('heavy frame')) resolve();
  }));
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await Promise.race([done, new Promise((r) => setTimeout(r, 120000))]);
  await browser.close();
  server.close();
});
