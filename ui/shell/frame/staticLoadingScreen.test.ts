import { describe, expect, it } from 'vitest';
import { staticLoadingScreen } from './staticLoadingScreen';

type Transform = { handler: (html: string, context?: { bundle: Record<string, unknown> }) => string };
const transform = (html: string, bundle?: Record<string, unknown>) =>
  (staticLoadingScreen().transformIndexHtml as unknown as Transform).handler(html, bundle && { bundle });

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

  it('preloads the Latin part of the loading text’s font ahead of the stylesheet in a build', () => {
    const font = '/assets/inter-latin-wght-normal-B2_x.woff2';
    const files = ['assets/inter-latin-ext-wght-normal-A1.woff2', font.slice(1), 'assets/index-1.js'];
    const html = transform(built, Object.fromEntries(files.map((name) => [name, {}])));
    const preload = `<link rel="preload" href="${font}" as="font" type="font/woff2" crossorigin>`;
    expect(html.indexOf(preload)).toBeGreaterThan(0);
    expect(html.indexOf(preload)).toBeLessThan(html.indexOf('<link rel="stylesheet"'));
    expect(html.match(/rel="preload"/g)).toHaveLength(1);
  });

  it('refuses a build whose bundle lacks that font, rather than dropping the preload unnoticed', () => {
    expect(() => transform(built, { 'assets/index-1.js': {} })).toThrow(/font is not in the bundle/);
  });

  it('refuses a document without an empty root, rather than building a page that starts blank', () => {
    expect(() => transform('<html><body><main></main></body></html>')).toThrow(/no empty root/);
  });
});
