// The browser build as it is served: BUILD/site/ holds the page, its code and data under names
// that carry their content's hash (cached for good by the server), the service worker with this
// build's list of them, and a brotli (.br) and gzip (.gz) copy of every file that compresses.
//   node scripts/web_dist.mjs BUILD_DIR
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const build = path.resolve(process.argv[2] || 'build-web');
const site = path.join(build, 'site');
const hashOf = (data) => crypto.createHash('sha256').update(data).digest('hex').slice(0, 12);
const read = (name) => fs.readFileSync(path.join(build, name));

fs.rmSync(site, {recursive: true, force: true});
fs.mkdirSync(site);

// index.js asks for index.wasm and index.data through Module.locateFile: the page maps them.
const hashed = {};
for (const name of ['index.wasm', 'index.data', 'index.js']) {
  const data = read(name);
  const ext = path.extname(name);
  hashed[name] = `${path.basename(name, ext)}.${hashOf(data)}${ext}`;
  fs.writeFileSync(path.join(site, hashed[name]), data);
}
let html = read('index.html').toString();
if (!html.includes('src="index.js"')) throw new Error('index.html does not load index.js');
const map = {'index.wasm': hashed['index.wasm'], 'index.data': hashed['index.data']};
html = html.replace('src="index.js"', `src="${hashed['index.js']}"`).replace('<body>',
  `<body>\n  <script>var Module = {locateFile: function (p) { return (${JSON.stringify(map)})[p] || p; }};</script>`);
// The code and data are asked for with the page, not once index.js has come and run: on a slow
// link that is a round trip and index.js's own time earlier (crossorigin: as the fetch and
// XHR that then use them ask, same-origin credentials).
const preload = ['index.wasm', 'index.data']
  .map((n) => `  <link rel="preload" href="${hashed[n]}" as="fetch" type="application/octet-stream" crossorigin>\n`).join('');
if (!html.includes('</head>')) throw new Error('index.html has no </head>');
html = html.replace('</head>', `${preload}</head>`);
fs.writeFileSync(path.join(site, 'index.html'), html);
const plain = ['manifest.webmanifest', 'icon-48.png', 'icon-128.png', 'icon-256.png'];
for (const name of plain) fs.copyFileSync(path.join(build, name), path.join(site, name));

// The worker's cache: the page ("./") and every file it loads, under this build's version.
const files = ['./', ...Object.values(hashed), ...plain];
const version = hashOf(files.join('\n') + html);
const sw = fs.readFileSync(path.join(here, '../app/web/sw.js'), 'utf8')
  .replace("'@VERSION@'", JSON.stringify(version)).replace('@FILES@', JSON.stringify(files));
fs.writeFileSync(path.join(site, 'sw.js'), sw);

// Compressed copies, kept only where they are smaller; PNGs are compressed already.
let sizes = {plain: 0, br: 0, gz: 0};
for (const name of fs.readdirSync(site)) {
  const data = fs.readFileSync(path.join(site, name));
  sizes.plain += data.length;
  if (name.endsWith('.png')) {
    sizes.br += data.length;
    sizes.gz += data.length;
    continue;
  }
  const br = zlib.brotliCompressSync(data, {params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_LGWIN]: 24,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: data.length,
  }});
  const gz = zlib.gzipSync(data, {level: 9});
  if (br.length < data.length) fs.writeFileSync(path.join(site, name + '.br'), br);
  if (gz.length < data.length) fs.writeFileSync(path.join(site, name + '.gz'), gz);
  sizes.br += Math.min(br.length, data.length);
  sizes.gz += Math.min(gz.length, data.length);
}
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
console.log(`web site: ${site} (version ${version}): ${mb(sizes.plain)}, ${mb(sizes.gz)} gzip, ${mb(sizes.br)} brotli`);
