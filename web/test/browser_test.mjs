// The browser test: plays the built page in headless Chromium at a phone's size with touch and
// checks it against the desktop game.
//   node web/test/browser_test.mjs [--build build-web] [--desktop build/talkisle] [--seed 3]
// Prints one line per check, then "N passed, N failed"; exits 1 if any check failed.
import { spawnSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { parseArgs } from "node:util";
import { serve } from "../serve.mjs";
import { launchChromium, PHONE } from "./browser.mjs";
import { describePicture, realPictureProblem } from "./picture.mjs";

const { values: options } = parseArgs({
  options: {
    build: { type: "string", default: "build-web" },
    desktop: { type: "string", default: "build/talkisle" },
    seed: { type: "string", default: "3" },
    shots: { type: "string", default: "build-web-test" },
  },
});
const SEED = options.seed;
const START_TIMEOUT = 90_000; // download, compile and the first frame on a software rasteriser
const LEVEL_TIMEOUT = 240_000; // one level played by the bot

let passed = 0;
let failed = 0;
async function check(name, body) {
  try {
    await body();
    passed++;
    console.log(`ok    ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAIL  ${name}: ${String(error.message || error).split("\n")[0]}`);
  }
}
function expect(condition, message) {
  if (!condition) throw new Error(message);
}

// The desktop's transcript for the bot on this seed, one level, from the stored settings in
// `prefs` (a missing file is fresh settings; the run leaves its progress there).
function desktopTranscript(prefs, scratch) {
  const args = ["--headless", "--autoplay", "--seed", SEED, "--levels", "1", "--prefs", prefs,
                "--analytics", path.join(scratch, "analytics.jsonl")];
  const run = spawnSync(options.desktop, args, { encoding: "utf8" });
  if (run.error) throw new Error(`${options.desktop}: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`${options.desktop} ${args.join(" ")} exited ${run.status}: ${run.stderr.trim()}`);
  return run.stdout.split("\n").filter((line) => line !== "");
}

// One open page of the game with everything it said.
async function openGame(context, base, query, { initScript } = {}) {
  const page = await context.newPage();
  const run = { page, printed: [], consoleErrors: [], pageErrors: [], requests: [] };
  page.on("console", (message) => {
    if (message.type() === "log") run.printed.push(message.text());
    else if (message.type() === "error") run.consoleErrors.push(message.text());
  });
  page.on("pageerror", (error) => run.pageErrors.push(error.message));
  page.on("request", (request) => run.requests.push(new URL(request.url()).pathname));
  if (initScript) await page.addInitScript(initScript);
  await page.goto(base + query);
  return run;
}

// Waits for one of `states`. A page that fails meanwhile (a start that could not be made, a bot
// that stalled) ends the wait at once with the page's error line, unless "failed" is wanted.
async function waitForState(run, states, timeout) {
  const page = run.page;
  const watched = states.includes("failed") ? states : [...states, "failed"];
  const state = await page
    .waitForFunction((wanted) => wanted.includes(window.talkisle && window.talkisle.state), watched, { timeout, polling: 100 })
    .then(() => page.evaluate(() => window.talkisle.state))
    .catch(async () => {
      const state = await page.evaluate(() => window.talkisle && window.talkisle.state).catch(() => "closed");
      const last = run.printed.length ? `, last printed ${JSON.stringify(run.printed[run.printed.length - 1])}` : "";
      throw new Error(`state still "${state}" after ${timeout / 1000} s, wanted ${states.join(" or ")}${last}`);
    });
  if (state === "failed" && !states.includes("failed")) await throwPageFailure(run);
  return state;
}

async function throwPageFailure(run) {
  throw new Error(`the page failed: ${(await errorLine(run)) ?? "(no error line shown)"}`);
}

// Waits until `predicate(lines)` holds for the lines printed so far. A console error (the
// page shows its fatal errors, a stalled bot's too, with one) ends the wait at once with it.
// Only what the page printed is looked at: playwright's evaluate would count as a user gesture.
async function waitForPrinted(run, predicate, timeout, what) {
  const end = Date.now() + timeout;
  while (!predicate(run.printed)) {
    if (run.consoleErrors.length) throw new Error(`the page failed: ${run.consoleErrors[0]}`);
    if (Date.now() > end) throw new Error(`no ${what} within ${timeout / 1000} s`);
    await run.page.waitForTimeout(50);
  }
}

function traceEvents(run) {
  return run.printed.filter((line) => line.startsWith("{")).map((line) => JSON.parse(line));
}

function sameTranscript(got, want) {
  for (let i = 0; i < Math.max(got.length, want.length); i++) {
    if (got[i] !== want[i])
      throw new Error(`line ${i + 1}: browser ${JSON.stringify(got[i] ?? "(nothing)")}, desktop ${JSON.stringify(want[i] ?? "(nothing)")}`);
  }
}

async function errorLine(run) {
  return run.page.evaluate(() => {
    const box = document.getElementById("error");
    return box && !box.hidden ? document.getElementById("error-line").textContent : null;
  });
}

async function main() {
  const scratch = mkdtempSync(path.join(os.tmpdir(), "talkisle-browser-test-"));
  mkdirSync(options.shots, { recursive: true });
  const desktopPrefs = path.join(scratch, "prefs.json");
  const firstLevel = desktopTranscript(desktopPrefs, scratch);
  const secondLevel = desktopTranscript(desktopPrefs, scratch);

  const served = [];
  const { server, url } = await serve(options.build);
  server.on("request", (request) => served.push(request.url));
  // Audio waits for a gesture as on a phone (headless Chromium otherwise lets any page play).
  const browser = await launchChromium(["--autoplay-policy=document-user-activation-required"]);
  const goodRuns = [];
  let firstLevelPlayed = false;
  try {
    // A first visit on a phone: the bot plays one level.
    const phone = await browser.newContext(PHONE);
    const first = await openGame(phone, url, `?autoplay&seed=${SEED}&levels=1`);
    goodRuns.push(first);
    await check("the page draws its first frame and hides its loading screen", async () => {
      await waitForState(first, ["running", "ended"], START_TIMEOUT);
      expect(await first.page.locator("#loading").isHidden(), "the loading screen is still shown");
    });
    await check("a screenshot of the level is a real picture", async () => {
      // The first line picker is on screen: the island, people, the banner and the window.
      await waitForPrinted(first, (lines) => lines.some((line) => line.startsWith("you: ")), LEVEL_TIMEOUT, "first line picked");
      const shot = await first.page.screenshot();
      writeFileSync(path.join(options.shots, "level.png"), shot);
      const problem = realPictureProblem(describePicture(shot), PHONE);
      expect(!problem, `${problem} (${options.shots}/level.png)`);
    });
    await check(`seed ${SEED}, one level: the transcript is the desktop's and the state ends "ended"`, async () => {
      await waitForState(first, ["ended"], LEVEL_TIMEOUT);
      await waitForPrinted(first, (lines) => lines.length >= firstLevel.length, 2000, "full transcript");
      sameTranscript(first.printed, firstLevel);
      firstLevelPlayed = true;
    });

    await check("a reload brings the stored progress back: the next level, as on the desktop", async () => {
      expect(firstLevelPlayed, "the first level was not played");
      first.printed.length = 0;
      await first.page.reload();
      await waitForState(first, ["ended"], START_TIMEOUT + LEVEL_TIMEOUT);
      await waitForPrinted(first, (lines) => lines.length >= secondLevel.length, 2000, "full transcript");
      sameTranscript(first.printed, secondLevel);
    });

    await check("after the first visit the page starts offline from its service worker", async () => {
      await first.page.evaluate(() => navigator.serviceWorker.ready);
      await phone.setOffline(true);
      const before = served.length;
      const offline = await openGame(phone, url, "?seed=1");
      goodRuns.push(offline);
      await waitForState(offline, ["running"], START_TIMEOUT);
      expect(served.length === before, `the server was asked for ${served.slice(before).join(", ")}`);
      await offline.page.close();
      await phone.setOffline(false);
    });
    await first.page.close();
    await phone.close();

    // A player's tap, through real touch events, on a level without the bot.
    await check("a tap on the ground arrives as a touch at its pixel and starts the player off", async () => {
      const context = await browser.newContext(PHONE);
      // ?trace=console: the trace arrives as console lines, one event a line.
      const run = await openGame(context, url, `?seed=${SEED}&trace=console`);
      goodRuns.push(run);
      await waitForState(run, ["running"], START_TIMEOUT);
      await waitForPrinted(run, () => traceEvents(run).some((e) => e.e === "copy" && e.key === "Player"), 30_000, "player on the island");
      const box = await run.page.evaluate(() => {
        const canvas = document.getElementById("canvas");
        const rect = canvas.getBoundingClientRect();
        return { left: rect.left, top: rect.top, width: rect.width, height: rect.height, pixels: canvas.width };
      });
      // Just below the player, who starts in the middle of the screen.
      const tap = { x: box.left + box.width * 0.5, y: box.top + box.height * 0.62 };
      // A finger held for a few frames, as a player's tap is, through the browser's touch input.
      const touch = await context.newCDPSession(run.page);
      const hasEvent = (from, test) => () => traceEvents(run).slice(from).some(test);
      const tapAndRelease = async () => {
        const seen = traceEvents(run).length;
        await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: tap.x, y: tap.y }] });
        await waitForPrinted(run, hasEvent(seen, (e) => e.e === "touch" && e.phase === "press"), 5000, "touch press");
        await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        await waitForPrinted(run, hasEvent(seen, (e) => e.e === "touch" && e.phase === "release"), 5000, "touch release");
        return seen;
      };
      // A new player's first level opens with a guide that takes the tap closing it.
      const guide = await waitForPrinted(run, () => traceEvents(run).some((e) => e.e === "copy" && e.key.startsWith("UI/Guide")), 5000, "guide")
        .then(() => true, () => false);
      if (guide) {
        const seen = await tapAndRelease();
        await waitForPrinted(run, hasEvent(seen, (e) => e.e === "destroy" && e.name.startsWith("Guide")), 2000, "guide closed by the tap");
      }
      const seen = await tapAndRelease();
      const press = traceEvents(run).slice(seen).find((e) => e.e === "touch" && e.phase === "press");
      // Game pixels: the canvas's own, with y up from the bottom.
      const scale = box.pixels / box.width;
      const want = { x: (tap.x - box.left) * scale, y: (box.top + box.height - tap.y) * scale };
      expect(Math.abs(press.x - want.x) <= scale + 1 && Math.abs(press.y - want.y) <= scale + 1,
             `press at (${press.x.toFixed(1)}, ${press.y.toFixed(1)}), tapped (${want.x.toFixed(1)}, ${want.y.toFixed(1)})`);
      await waitForPrinted(run, hasEvent(seen, (e) => (e.e === "copy" && e.key === "TouchPoint") || (e.e === "anim" && e.object === "Player" && e.state === "Run")),
                           3000, "touch marker or the player running after the tap");
      await context.close();
    });

    // Sound: the page's Web Audio waits for the first touch, then plays what the mixer fills;
    // a hidden page suspends it. Headless Chromium plays into a silent sink, still pulling.
    await check("sound starts at the first touch, plays the mixer's samples and stops on a hidden page", async () => {
      const context = await browser.newContext(PHONE);
      const run = await openGame(context, url, `?seed=${SEED}&trace=console`);
      goodRuns.push(run);
      // Waiting on the trace, not on the page: playwright's evaluate counts as a user gesture.
      await waitForPrinted(run, () => traceEvents(run).some((e) => e.e === "sound"), START_TIMEOUT, "sound traced");
      await run.page.waitForTimeout(500);
      const audio = () => run.page.evaluate(() => window.talkisle.audio);
      const before = await audio();
      // Not playing yet, but the mixer kept moving (unheard), so nothing piles up for the touch.
      expect(before && before.state !== "running" && before.fills === 0 && before.unheard > 0, `before a touch: ${JSON.stringify(before)}`);
      const touch = await context.newCDPSession(run.page);
      await touch.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 20, y: 20 }] });
      await touch.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
      await run.page.waitForFunction(() => { const a = window.talkisle.audio; return a.state === "running" && a.audible > 0; }, null, { timeout: 5000 })
        .catch(async () => { throw new Error(`after a touch: ${JSON.stringify(await audio())}`); });
      const setHidden = (hidden) => run.page.evaluate((hidden) => {
        Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
        Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
        document.dispatchEvent(new Event("visibilitychange"));
      }, hidden);
      await setHidden(true);
      await run.page.waitForFunction(() => window.talkisle.audio.state === "suspended", null, { timeout: 3000 })
        .catch(async () => { throw new Error(`hidden: ${JSON.stringify(await audio())}`); });
      const hiddenFills = (await audio()).fills;
      await run.page.waitForTimeout(300);
      expect((await audio()).fills === hiddenFills, "the mixer was still asked for samples while hidden");
      await setHidden(false);
      await run.page.waitForFunction((n) => { const a = window.talkisle.audio; return a.state === "running" && a.fills > n; }, hiddenFills, { timeout: 3000 })
        .catch(async () => { throw new Error(`shown again: ${JSON.stringify(await audio())}`); });
      await context.close();
    });

    // Bad parameters: one line on the page and the same line in the console.
    const badParameters = [
      { query: "?seed=banana", says: /seed/ },
      { query: "?levels", says: /levels/ },
      { query: "?autoplay&nosuchoption=1", says: /nosuchoption/ },
      { query: "?seed=%zz", says: /URL encoding/ },
      { query: "?=3", says: /option name/ },
    ];
    for (const { query, says } of badParameters) {
      await check(`${query} is reported in one line on the page and in the console`, async () => {
        const context = await browser.newContext(PHONE);
        const run = await openGame(context, url, query);
        expect((await waitForState(run, ["failed", "running"], START_TIMEOUT)) === "failed", "the game started");
        const line = await errorLine(run);
        expect(line && !line.includes("\n") && says.test(line), `page says ${JSON.stringify(line)}`);
        expect(run.consoleErrors.includes(line), `console errors: ${JSON.stringify(run.consoleErrors)}`);
        expect(run.pageErrors.length === 0, `page errors: ${run.pageErrors.join(" | ")}`);
        await context.close();
      });
    }

    await check("without WebGL 2 the page says so and downloads no game", async () => {
      const context = await browser.newContext(PHONE);
      const run = await openGame(context, url, `?autoplay&seed=${SEED}`, {
        initScript: () => {
          const getContext = HTMLCanvasElement.prototype.getContext;
          HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
            return kind === "webgl2" ? null : getContext.call(this, kind, ...rest);
          };
        },
      });
      expect((await waitForState(run, ["failed", "running"], START_TIMEOUT)) === "failed", "the game started");
      const line = await errorLine(run);
      expect(line && /WebGL 2/.test(line), `page says ${JSON.stringify(line)}`);
      const fetched = run.requests.filter((file) => /talkisle\.(js|wasm|data)$/.test(file));
      expect(fetched.length === 0, `fetched ${fetched.join(", ")}`);
      await context.close();
    });

    await check("no page errors and no console errors in the runs that should play", async () => {
      const errors = goodRuns.flatMap((run) => [...run.pageErrors, ...run.consoleErrors]);
      expect(errors.length === 0, errors.join(" | "));
    });
  } finally {
    await browser.close();
    server.close();
    rmSync(scratch, { recursive: true, force: true });
  }
}

try {
  await main();
} catch (error) {
  failed++;
  console.log(`FAIL  browser test set-up: ${error.message.split("\n")[0]}`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
