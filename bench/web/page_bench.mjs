// Browser benchmarks of the built page in headless Chromium, each printing its figures:
//   node bench/web/page_bench.mjs download    --build build-web
//   node bench/web/page_bench.mjs first-frame --build build-web --floor build-web-triangle [--runs 9]
//   node bench/web/page_bench.mjs frame       --build build-web [--people 8] [--seconds 10]
//   node bench/web/page_bench.mjs memory      --build build-web [--levels 20] [--seed 3]
import { readFileSync } from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";
import { serve } from "../../web/serve.mjs";
import { launchChromium, PHONE } from "../../web/test/browser.mjs";
import { generatedLevel } from "./generated_level.mjs";

const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const { values: options, positionals } = parseArgs({
  allowPositionals: true,
  options: {
    build: { type: "string", default: "build-web" },
    floor: { type: "string", default: "build-web-triangle" },
    runs: { type: "string", default: "9" },
    people: { type: "string", default: "8" },
    seconds: { type: "string", default: "10" },
    levels: { type: "string", default: "20" },
    seed: { type: "string", default: "3" },
  },
});

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(q * values.length))];

// Records, in the page, when the first frame was reported (ms since navigation) and the wasm
// memory once the module is made; wraps every animation frame callback to time the game's frame.
function instrument() {
  window.__bench = { firstFrame: null, frames: [], memory: null, counting: false };
  let talkisle;
  Object.defineProperty(window, "talkisle", {
    configurable: true,
    get: () => talkisle,
    set(value) {
      talkisle = value;
      const onFirstFrame = value && value.onFirstFrame;
      value.onFirstFrame = function () {
        if (window.__bench.firstFrame === null) window.__bench.firstFrame = performance.now();
        if (onFirstFrame) return onFirstFrame.apply(this, arguments);
      };
    },
  });
  const instantiateStreaming = WebAssembly.instantiateStreaming;
  WebAssembly.instantiateStreaming = async function () {
    const result = await instantiateStreaming.apply(this, arguments);
    // The export's name is minified in optimised builds: find it by its type.
    window.__bench.memory = Object.values(result.instance.exports).find((value) => value instanceof WebAssembly.Memory) || null;
    return result;
  };
  const requestAnimationFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) =>
    requestAnimationFrame((time) => {
      const start = performance.now();
      try {
        callback(time);
      } finally {
        if (window.__bench.counting) window.__bench.frames.push(performance.now() - start);
      }
    });
}

async function withPage(build, viewport, body, extraArgs = []) {
  const { server, url } = await serve(build);
  const browser = await launchChromium(extraArgs);
  try {
    const context = await browser.newContext(viewport);
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    page.on("console", (message) => message.type() === "error" && errors.push(message.text()));
    await page.addInitScript(instrument);
    const result = await body(page, url);
    if (errors.length) throw new Error(`${build}: ${errors.join(" | ")}`);
    return result;
  } finally {
    await browser.close();
    server.close();
  }
}

// Every file a first visit downloads (the service worker's list), as the server sends it.
async function download() {
  const worker = readFileSync(path.join(options.build, "sw.js"), "utf8");
  const files = ["sw.js", ...JSON.parse(/const FILES = (\[.*?\]);/s.exec(worker)[1])];
  const { server, url } = await serve(options.build);
  const totals = { identity: 0, gzip: 0, br: 0 };
  const rows = [];
  try {
    for (const file of files) {
      const row = { file };
      for (const encoding of Object.keys(totals)) {
        const response = await fetch(url + file, { headers: { "Accept-Encoding": encoding } });
        // fetch() decodes what it is sent; the bytes on the wire are the Content-Length.
        row[encoding] = Number(response.headers.get("content-length"));
        await response.arrayBuffer();
        totals[encoding] += row[encoding];
      }
      rows.push(row);
    }
  } finally {
    server.close();
  }
  const kib = (bytes) => `${(bytes / 1024).toFixed(1)} KiB`;
  for (const row of rows) console.log(`  ${row.file.padEnd(24)} ${kib(row.identity).padStart(12)} ${kib(row.gzip).padStart(12)} ${kib(row.br).padStart(12)}`);
  console.log(`download: ${kib(totals.identity)} plain, ${kib(totals.gzip)} gzip, ${kib(totals.br)} brotli (goal: 1024 KiB)`);
}

// Navigation to the first presented frame, fresh browser (no cache, no service worker) each run,
// the game and the floor page taking turns.
async function firstFrame() {
  const runs = Number(options.runs);
  const times = { game: [], floor: [] };
  for (let i = 0; i < runs; i++) {
    for (const [name, build] of [["game", options.build], ["floor", options.floor]]) {
      const ms = await withPage(build, PHONE, async (page, url) => {
        await page.goto(url);
        await page.waitForFunction(() => window.__bench.firstFrame !== null || window.talkisle.state === "failed", null, { timeout: 120_000 });
        const at = await page.evaluate(() => window.__bench.firstFrame);
        if (at === null) throw new Error(`${build}: start-up failed`);
        return at;
      });
      times[name].push(ms);
    }
  }
  const game = median(times.game);
  const floor = median(times.floor);
  const range = (values) => `${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)}`;
  console.log(`first frame: game median ${game.toFixed(0)} ms (${range(times.game)}), one triangle median ${floor.toFixed(0)} ms (${range(times.floor)}), ratio ${(game / floor).toFixed(2)} (goal: 1.5), ${runs} runs each at 390x844 x3`);
}

// The game's own work per animation frame on level 1 with N people standing, the player still.
async function frame() {
  const people = Number(options.people);
  const level = generatedLevel(readFileSync(path.join(ROOT, "assets/templates/Level/Level 1.json"), "utf8"), people);
  let spawned = 0;
  const frames = await withPage(options.build, PHONE, async (page, url) => {
    page.on("console", (message) => {
      if (message.type() === "log" && /"e":"copy","key":"Npc"/.test(message.text())) spawned++;
    });
    // The level is swapped in the packed assets before main runs.
    await page.addInitScript((text) => {
      let factory;
      Object.defineProperty(window, "createTalkIsle", {
        configurable: true,
        get: () => factory,
        set(value) {
          factory = (settings) =>
            value({ ...settings, onRuntimeInitialized() { this.FS.writeFile("/assets/templates/Level/Level 1.json", text); } });
        },
      });
    }, level);
    await page.goto(`${url}?seed=1&trace=console`);
    await page.waitForFunction(() => window.talkisle.state !== "loading", null, { timeout: 120_000 });
    // Everyone spawns 0.1 s apart; then two seconds to settle.
    await page.waitForTimeout(2000 + 100 * people + 2000);
    await page.evaluate(() => (window.__bench.counting = true));
    await page.waitForTimeout(Number(options.seconds) * 1000);
    return page.evaluate(() => window.__bench.frames);
  });
  if (spawned !== people) throw new Error(`${spawned} people spawned, not ${people}`);
  console.log(`frame (${people} people, ${frames.length} frames at 390x844): median ${median(frames).toFixed(2)} ms, 95th percentile ${quantile(frames, 0.95).toFixed(2)} ms, mean ${(frames.reduce((a, b) => a + b, 0) / frames.length).toFixed(2)} ms (goal: 2 ms)`);
}

// The wasm memory while the bot plays N levels: a small canvas and no frame-rate limit, so the
// levels go by quickly.
async function memory() {
  const levels = Number(options.levels);
  const small = { viewport: { width: 180, height: 320 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const samples = await withPage(options.build, small, async (page, url) => {
    const opened = [];
    page.on("console", (message) => message.text().startsWith("level ") && opened.push(message.text()));
    await page.goto(`${url}?autoplay&seed=${options.seed}&levels=${levels}`);
    await page.waitForFunction(() => window.__bench.memory !== null, null, { timeout: 120_000 });
    const sizes = [await page.evaluate(() => window.__bench.memory.buffer.byteLength)];
    let reported = 0;
    for (;;) {
      const state = await page.evaluate(() => window.talkisle.state);
      sizes.push(await page.evaluate(() => window.__bench.memory.buffer.byteLength));
      if (opened.length > reported) {
        reported = opened.length;
        process.stdout.write(`  ${opened[opened.length - 1]}: heap ${(sizes[sizes.length - 1] / 1048576).toFixed(1)} MiB\n`);
      }
      if (state === "ended" || state === "failed") return { sizes, state, opened: opened.length };
      await page.waitForTimeout(1000);
    }
  }, ["--disable-gpu-vsync", "--disable-frame-rate-limit"]);
  const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;
  const initial = samples.sizes[0];
  const largest = Math.max(...samples.sizes);
  console.log(`memory: wasm heap ${mib(initial)} at start, ${mib(largest)} at most over ${samples.opened} levels opened (run ${samples.state}); ${largest === initial ? "never grew" : `grew by ${mib(largest - initial)}`}`);
}

const benchmarks = { download, "first-frame": firstFrame, frame, memory };
const chosen = benchmarks[positionals[0]];
if (!chosen) {
  console.error(`usage: node bench/web/page_bench.mjs ${Object.keys(benchmarks).join("|")} [options]`);
  process.exit(2);
}
chosen().catch((error) => {
  console.error(`page_bench ${positionals[0]}: ${error.message.split("\n")[0]}`);
  process.exit(1);
});
