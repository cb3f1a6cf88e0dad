import { describe, expect, it } from 'vitest';
import { staticLoadingScreen } from './staticLoadingScreen';

type Transform = { handler: (html: string) => string };
const transform = (html: string) => (staticLoadingScreen().transformIndexHtml as unknown as Transform).handler(html);

const built = `<!doctype html>
<html lang="en" data-theme="dark">
  <head>
    <title>Paceloom</title>
    <script type="module" crossorigin src="/assets/index-1.js"></script>
    <link rel="stylesheet" crossorigin href="/assets/index-1.css">
  </head>
  <body>
    <div id="root"></div>
  </body>
</html>`;

describe('the loading screen written into index.html', () => {
  it('fills the root with the loading screen and moves the stylesheet before the script', () => {
    const html = transform(built);
    expect(html).toMatch(/<div id="root"><div class="empty"><span class="mark-transition"[^]*Loading your training…<\/p><\/div><\/div>/);
    expect(html.indexOf('<link rel="stylesheet"')).toBeGreaterThan(0);
    expect(html.indexOf('<link rel="stylesheet"')).toBeLessThan(html.indexOf('<script type="module"'));
    expect(html.match(/<link rel="stylesheet"/g)).toHaveLength(1);
  });

  it('refuses a document without an empty root, rather than building a page that starts blank', () => {
    expect(() => transform('<html><body><main></main></body></html>')).toThrow(/no empty root/);
  });
});
