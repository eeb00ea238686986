// Audits the phone page with Lighthouse (accessibility, best practices, installability) in Debian's Chromium at
// a 412 x 915 phone screen of pixel ratio 2.6, writes the report to BRINVALE_WEB_TEST_OUT/audit.json and the
// scores to audit-scores.json, and fails when a category scores below BRINVALE_AUDIT_MIN (default 0.95) or an
// installability check fails. Run by scripts/web-test after the browser tests, on the page they served.
import { writeFileSync } from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

const require = createRequire(process.env.BRINVALE_PUPPETEER || import.meta.url);
const URL_BASE = process.env.BRINVALE_URL;
const OUT = process.env.BRINVALE_WEB_TEST_OUT || "build/web-test";
const CHROMIUM = process.env.BRINVALE_CHROMIUM || "/usr/bin/chromium";
const MIN = Number(process.env.BRINVALE_AUDIT_MIN || 0.95);

const { default: lighthouse } = await import(require.resolve("lighthouse"));
const chromeLauncher = await import(require.resolve("chrome-launcher"));

const chrome = await chromeLauncher.launch({
  chromePath: CHROMIUM,
  chromeFlags: ["--headless=new", "--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader",
    "--ignore-gpu-blocklist"],
});
let failed = false;
try {
  const result = await lighthouse(URL_BASE, {
    port: chrome.port,
    output: "json",
    logLevel: "error",
    onlyCategories: ["accessibility", "best-practices", "pwa"],
    formFactor: "mobile",
    screenEmulation: { mobile: true, width: 412, height: 915, deviceScaleFactor: 2.6, disabled: false },
    throttlingMethod: "provided",
    // The game's first frame waits for its code and data; the audits look at the page once it plays.
    maxWaitForLoad: 90000,
  });
  const lhr = result.lhr;
  writeFileSync(path.join(OUT, "audit.json"), result.report);
  const scores = {};
  for (const [id, category] of Object.entries(lhr.categories)) scores[id] = category.score;
  const failing = [];
  for (const [id, category] of Object.entries(lhr.categories))
    for (const ref of category.auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit && audit.score !== null && audit.score < 1)
        failing.push(`${id}/${ref.id}: ${audit.title}`);
    }
  const installable = lhr.audits["installable-manifest"];
  scores.installable = installable ? installable.score === 1 : null;
  writeFileSync(path.join(OUT, "audit-scores.json"), JSON.stringify({ scores, failing }, null, 2) + "\n");
  console.log("web-test audit scores: " + JSON.stringify(scores));
  for (const f of failing) console.log("web-test audit: not passed: " + f);
  for (const id of ["accessibility", "best-practices"])
    if (!(scores[id] >= MIN)) {
      console.error(`web-test audit: ${id} scores ${scores[id]}, below ${MIN}`);
      failed = true;
    }
  if (scores.installable !== true) {
    console.error("web-test audit: the page is not installable: " + JSON.stringify(installable && installable.details));
    failed = true;
  }
} finally {
  await chrome.kill();
}
process.exit(failed ? 1 : 0);
