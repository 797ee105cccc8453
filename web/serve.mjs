// A small static server for the browser build: `node web/serve.mjs DIR [--port N]`.
// It listens on 127.0.0.1 only, sends the MIME types the page needs (application/wasm lets the
// browser compile the game while it downloads) and, when the browser accepts them, the brotli or
// gzip copies that web/package.sh wrote beside each file. The browser test imports serve().
import { createServer } from "node:http";
import { createReadStream, promises as fs } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".css": "text/css; charset=utf-8",
  ".txt": "text/plain; charset=utf-8",
};

// Precompressed siblings, best first.
const ENCODINGS = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

async function fileOrNull(file) {
  try {
    const stat = await fs.stat(file);
    return stat.isFile() ? stat : null;
  } catch {
    return null;
  }
}

function accepted(header) {
  return new Set(
    String(header || "")
      .split(",")
      .map((part) => part.split(";")[0].trim().toLowerCase())
      .filter(Boolean)
  );
}

async function respond(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    response.writeHead(405, { Allow: "GET, HEAD" }).end();
    return;
  }
  let relative;
  try {
    relative = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
  } catch {
    response.writeHead(400).end("bad path\n");
    return;
  }
  if (relative.endsWith("/")) relative += "index.html";
  const file = path.resolve(root, "." + relative);
  if (file !== root && !file.startsWith(root + path.sep)) {
    response.writeHead(403).end("outside the served folder\n");
    return;
  }
  const plain = await fileOrNull(file);
  if (!plain) {
    response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    return;
  }
  const headers = {
    "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
    // Always revalidate: offline play is the service worker's job, not the HTTP cache's.
    "Cache-Control": "no-cache",
    Vary: "Accept-Encoding",
  };
  let sent = file;
  let size = plain.size;
  const wanted = accepted(request.headers["accept-encoding"]);
  for (const encoding of ENCODINGS) {
    if (!wanted.has(encoding.name)) continue;
    const packed = await fileOrNull(file + encoding.suffix);
    if (packed && packed.mtimeMs >= plain.mtimeMs) {
      sent = file + encoding.suffix;
      size = packed.size;
      headers["Content-Encoding"] = encoding.name;
      break;
    }
  }
  // The service worker revalidates what it caches: an unchanged file is a 304, not a download.
  headers.ETag = `"${plain.size.toString(36)}-${Math.floor(plain.mtimeMs).toString(36)}-${headers["Content-Encoding"] || "identity"}"`;
  if (request.headers["if-none-match"] === headers.ETag) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(sent).pipe(response);
}

// Starts serving `dir`; port 0 picks a free one. Resolves to { server, url }.
export function serve(dir, { port = 0, quiet = true } = {}) {
  const root = path.resolve(dir);
  const server = createServer((request, response) => {
    respond(root, request, response).catch((error) => {
      if (!response.headersSent) response.writeHead(500);
      response.end();
      if (!quiet) console.error(`serve: ${request.url}: ${error.message}`);
    });
    if (!quiet) response.on("finish", () => console.log(`${response.statusCode} ${request.url}`));
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => {
      const address = server.address();
      resolve({ server, url: `http://127.0.0.1:${address.port}/` });
    });
  });
}

async function main(argv) {
  let dir = null;
  let port = 8080;
  for (let i = 0; i < argv.length; i++) {
    if (argv[i] === "--port" && i + 1 < argv.length) port = Number(argv[++i]);
    else if (!dir) dir = argv[i];
    else throw new Error(`unexpected argument ${argv[i]}`);
  }
  if (!dir || !Number.isInteger(port) || port < 0 || port > 65535)
    throw new Error("usage: node web/serve.mjs DIR [--port N]");
  if (!(await fileOrNull(path.join(dir, "index.html"))))
    throw new Error(`${dir}/index.html is missing: run make web first`);
  const { url } = await serve(dir, { port, quiet: false });
  console.log(`serving ${dir} at ${url} (Ctrl-C stops)`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  main(process.argv.slice(2)).catch((error) => {
    console.error(`serve-web: ${error.message}`);
    process.exit(2);
  });
}
