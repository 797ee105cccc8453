// Copies the page, manifest, icons and service worker into a build folder beside the game's
// talkisle.js, .wasm and .data; stamps the service worker with a version (a hash of everything
// shipped) and its cache list; writes the brotli and gzip copies a server sends.
import { createHash } from "node:crypto";
import { promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

const WEB = path.dirname(fileURLToPath(import.meta.url));
const PAGE_FILES = ["index.html", "manifest.webmanifest", "icons/icon-180.png", "icons/icon-192.png", "icons/icon-512.png", "icons/icon.svg"];
const GAME_FILES = ["talkisle.js", "talkisle.wasm"];
const OPTIONAL_GAME_FILES = ["talkisle.data"];
const COMPRESSIBLE = new Set([".html", ".js", ".wasm", ".data", ".webmanifest", ".svg", ".json"]);

async function exists(file) {
  return fs.stat(file).then((stat) => stat.isFile(), () => false);
}

function brotli(bytes) {
  return zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  });
}

// Writes FILE.br and FILE.gz where they are smaller than FILE; returns the brotli size sent.
async function writeCompressed(file, bytes) {
  let sent = bytes.length;
  for (const [suffix, pack] of [[".br", brotli], [".gz", (b) => zlib.gzipSync(b, { level: 9 })]]) {
    const packed = pack(bytes);
    if (packed.length < bytes.length) {
      await fs.writeFile(file + suffix, packed);
      if (suffix === ".br") sent = packed.length;
    } else {
      await fs.rm(file + suffix, { force: true });
    }
  }
  return sent;
}

async function main(dir) {
  const out = path.resolve(dir);
  for (const file of GAME_FILES) {
    if (!(await exists(path.join(out, file)))) throw new Error(`${path.join(dir, file)} is missing: build the game first`);
  }
  const gameFiles = [...GAME_FILES];
  for (const file of OPTIONAL_GAME_FILES) if (await exists(path.join(out, file))) gameFiles.push(file);

  const contents = new Map();
  for (const file of PAGE_FILES) contents.set(file, await fs.readFile(path.join(WEB, file)));
  for (const file of gameFiles) contents.set(file, await fs.readFile(path.join(out, file)));
  const serviceWorker = await fs.readFile(path.join(WEB, "sw.js"), "utf8");

  const hash = createHash("sha256");
  for (const [file, bytes] of contents) hash.update(`${file}\0${bytes.length}\0`).update(bytes);
  hash.update(serviceWorker);
  const version = hash.digest("hex").slice(0, 16);

  const sizes = {};
  for (const file of gameFiles) sizes[file] = contents.get(file).length;
  const build = JSON.stringify({ version, sizes });
  const page = contents.get("index.html").toString("utf8");
  if (!page.includes("<!--BUILD-->")) throw new Error(`${path.join(WEB, "index.html")}: the <!--BUILD--> mark is missing`);
  contents.set("index.html", Buffer.from(page.replace("<!--BUILD-->", `<script>window.TALKISLE_BUILD = ${build};</script>`)));

  const cached = ["index.html", ...gameFiles, ...PAGE_FILES.filter((file) => file !== "index.html")];
  for (const mark of ["@VERSION@", "@FILES@"])
    if (!serviceWorker.includes(mark)) throw new Error(`${path.join(WEB, "sw.js")}: the ${mark} mark is missing`);
  contents.set("sw.js", Buffer.from(serviceWorker.replace("@VERSION@", version).replace("@FILES@", JSON.stringify(cached))));

  await fs.mkdir(path.join(out, "icons"), { recursive: true });
  let download = 0;
  for (const [file, bytes] of contents) {
    const target = path.join(out, file);
    if (!gameFiles.includes(file)) await fs.writeFile(target, bytes);
    const sent = COMPRESSIBLE.has(path.extname(file)) ? await writeCompressed(target, bytes) : bytes.length;
    if (file !== "sw.js") download += sent;
  }
  console.log(`web/package.sh: ${dir} packaged, version ${version}, ${contents.size} files, ${(download / 1024).toFixed(0)} KiB to download (brotli)`);
}

main(process.argv[2]).catch((error) => {
  console.error(`web/package.sh: ${error.message}`);
  process.exit(1);
});
