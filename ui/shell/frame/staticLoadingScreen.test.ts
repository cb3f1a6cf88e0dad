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

  const font = '/assets/inter-latin-wght-normal-B2_x.woff2';
  const firstScreenFonts = [
    'assets/inter-tight-latin-wght-normal-C3.woff2',
    'assets/jetbrains-mono-latin-wght-normal-D4.woff2',
    'assets/dejavu-sans-latin-400-normal-E5.woff2',
  ];
  const otherFiles = ['assets/inter-latin-ext-wght-normal-A1.woff2', 'assets/dejavu-sans-latin-700-normal-F6.woff2', 'assets/index-1.js'];
  const bundleOf = (files: string[]) => Object.fromEntries(files.map((name) => [name, {}]));
  const preloadOf = (file: string) => `<link rel="preload" href="/${file.replace(/^\//, '')}" as="font" type="font/woff2" crossorigin>`;

  it('preloads the loading text’s font ahead of the stylesheet, and the first screen’s faces after the script', () => {
    const html = transform(built, bundleOf([font.slice(1), ...firstScreenFonts, ...otherFiles]));
    expect(html.indexOf(preloadOf(font))).toBeGreaterThan(0);
    expect(html.indexOf(preloadOf(font))).toBeLessThan(html.indexOf('<link rel="stylesheet"'));
    for (const file of firstScreenFonts) expect(html.indexOf(preloadOf(file))).toBeGreaterThan(html.indexOf('</script>'));
    expect(html.match(/rel="preload"/g)).toHaveLength(4);
  });

  it('names the app chunk’s stylesheet in a preload after the script, for the kept first screen', () => {
    const app = { type: 'chunk', name: 'renderApp', viteMetadata: { importedCss: new Set(['assets/renderApp-9.css']) } };
    const html = transform(built, { ...bundleOf([font.slice(1), ...firstScreenFonts]), 'assets/renderApp-9.js': app });
    const preload = '<link rel="preload" href="/assets/renderApp-9.css" as="style" crossorigin>';
    expect(html.indexOf(preload)).toBeGreaterThan(html.indexOf('</script>'));
    expect(html.match(/rel="stylesheet"/g)).toHaveLength(1);
  });

  it.each([
    ['the loading text’s font', firstScreenFonts],
    ['a face of the first screen', [font.slice(1), ...firstScreenFonts.slice(1)]],
  ])('refuses a build whose bundle lacks %s, rather than dropping the preload unnoticed', (_, files) => {
    expect(() => transform(built, bundleOf([...files, ...otherFiles]))).toThrow(/is not in the bundle/);
  });

  it('refuses a document without an empty root, rather than building a page that starts blank', () => {
    expect(() => transform('<html><body><main></main></body></html>')).toThrow(/no empty root/);
  });
});
