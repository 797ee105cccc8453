// Headless Debian Chromium through playwright-core, set up the way this machine needs: WebGL 2 on
// SwiftShader, and none of the browser's own network traffic (the network here is closed, and
// Chromium's connections would otherwise be refused). Shared by the browser test and benchmarks.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";
import { chromium } from "playwright-core";

export const CHROMIUM_ARGS = [
  "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader",
  "--ignore-gpu-blocklist",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// A phone: 390x844 CSS pixels at three device pixels each, with touch.
export const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// $TALKISLE_CHROMIUM, else chromium on PATH, else Debian's /usr/bin/chromium.
export function chromiumPath() {
  const chosen = process.env.TALKISLE_CHROMIUM;
  if (chosen) {
    if (!existsSync(chosen)) throw new Error(`TALKISLE_CHROMIUM=${chosen} does not exist`);
    return chosen;
  }
  try {
    return execFileSync("sh", ["-c", "command -v chromium"], { encoding: "utf8" }).trim();
  } catch {
    if (existsSync("/usr/bin/chromium")) return "/usr/bin/chromium";
    throw new Error("chromium not found: install it (scripts/install-deps.sh --browser) or set TALKISLE_CHROMIUM");
  }
}

// Playwright starts every browser with a new empty profile and, unless asked for the sandbox,
// with --no-sandbox, which Chromium needs when it runs as root.
export function launchChromium(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumPath(), headless: true, args: [...CHROMIUM_ARGS, ...extraArgs] });
}
