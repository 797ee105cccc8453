// The page's query string to the game's command line (optionsFromQuery in web/index.html),
// checked under node: `node --test web/test/page_options_test.mjs` (make test-web runs it).
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { test } from "node:test";

// The function as the page has it: its text, from its name to its matching closing brace.
function pageFunction(name) {
  const page = readFileSync(new URL("../index.html", import.meta.url), "utf8");
  const start = page.indexOf(`function ${name}(`);
  assert.ok(start >= 0, `web/index.html has no function ${name}`);
  let depth = 0;
  for (let i = page.indexOf("{", start); i < page.length; i++) {
    if (page[i] === "{") depth++;
    else if (page[i] === "}" && --depth === 0)
      return new Function(`${page.slice(start, i + 1)}\nreturn ${name};`)();
  }
  throw new Error(`web/index.html: ${name} never closes`);
}
const optionsFromQuery = pageFunction("optionsFromQuery");

test("each parameter is one option, in order, its value decoded", () => {
  const cases = [
    ["", []],
    ["?", []],
    ["?autoplay&seed=3&levels=1", ["--autoplay", "--seed=3", "--levels=1"]],
    ["?trace=console", ["--trace=console"]],
    ["?prefs=my%20prefs.json", ["--prefs=my prefs.json"]],
    ["?prefs=a+b.json", ["--prefs=a b.json"]],
    ["?window=390x844&safe-area=47,34", ["--window=390x844", "--safe-area=47,34"]],
    ["?seed=", ["--seed="]],
    ["?&&seed=1&", ["--seed=1"]],
    ["?press=escape%402", ["--press=escape@2"]],
    ["?seed=1=2", ["--seed=1=2"]],
  ];
  for (const [query, options] of cases) assert.deepEqual(optionsFromQuery(query), options, query);
});

test("a bad parameter is one line naming it", () => {
  const cases = [
    ["?seed=%zz", /"seed=%zz".*URL encoding/],
    ["?%E0%A4%A=1", /URL encoding/],
    ["?=3", /"=3".*option name/],
    ["?1st=2", /"1st=2".*option name/],
    ["?--seed=3", /option name/],
    ["?se ed=3", /option name/],
  ];
  for (const [query, says] of cases)
    assert.throws(() => optionsFromQuery(query), (error) => says.test(error.message) && !error.message.includes("\n"), query);
});
