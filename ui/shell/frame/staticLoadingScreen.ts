import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import type { IndexHtmlTransformContext, Plugin } from 'vite';
import { LoadingScreen } from './LoadingScreen';

type Bundle = IndexHtmlTransformContext['bundle'];

const emptyRoot = '<div id="root"></div>';
const stylesheetLink = /\s*<link rel="stylesheet"[^>]*>/g;
const moduleScript = /<script type="module"/;
// The loading text's font: the Latin part of Inter, the only part its characters need.
const loadingTextFont = /(^|\/)inter-latin-wght-normal-[\w-]+\.woff2$/;
// The other faces the first screen draws with: the headings', the numbers' and the symbols'.
const firstScreenFonts = [
  /(^|\/)inter-tight-latin-wght-normal-[\w-]+\.woff2$/,
  /(^|\/)jetbrains-mono-latin-wght-normal-[\w-]+\.woff2$/,
  /(^|\/)dejavu-sans-latin-400-normal-[\w-]+\.woff2$/,
];

/**
 * The loading screen written into index.html at build time, so the window's first frame shows it while the
 * bundle is still being read; React replaces it when the root first renders. It is the LoadingScreen
 * component itself, so the two never differ. Its stylesheet (the first frame's, small: the rest of the styles
 * comes with the app) goes before the script, so that first frame already has the theme's colours. The
 * text's font is preloaded ahead of it: fetched while the document is read, it is usually in for that first
 * frame, where a font first asked for when the text is laid out arrives after the frame, which then shows the
 * text in the fallback font. The faces of the first screen are preloaded after the script, which is asked for
 * first: otherwise each is asked for only when the data's first render lays out text in it, and read then.
 */
export function staticLoadingScreen(): Plugin {
  return {
    name: 'paceloom-static-loading-screen',
    transformIndexHtml: {
      order: 'post',
      handler(html, context) {
        if (!html.includes(emptyRoot)) throw new Error('index.html has no empty root to fill');
        const filled = html.replace(emptyRoot, `<div id="root">${renderToStaticMarkup(createElement(LoadingScreen))}</div>`);
        return stylesheetFirst(filled, context?.bundle);
      },
    },
  };
}

// The development server has no bundle: its first frame is not what is measured, so it goes without the preloads.
function fontPreloads(bundle: Bundle, fonts: RegExp[]): string[] {
  if (!bundle) return [];
  return fonts.map((font) => {
    const file = Object.keys(bundle).find((name) => font.test(name));
    if (!file) throw new Error(`the font ${font.source} is not in the bundle`);
    return `<link rel="preload" href="/${file}" as="font" type="font/woff2" crossorigin>`;
  });
}

/**
 * The app chunk's stylesheet, asked for as the document is read rather than once the app's code is: a
 * preload, which applies nothing by itself.
 */
function appStylesPreload(bundle: Bundle): string[] {
  const app = Object.values(bundle ?? {}).find((output) => output.type === 'chunk' && output.name === 'renderApp');
  const sheets = app?.type === 'chunk' ? [...(app.viteMetadata?.importedCss ?? [])] : [];
  return sheets.map((sheet) => `<link rel="preload" href="/${sheet}" as="style" crossorigin>`);
}

const lines = (links: string[]) => links.map((link) => `${link.trim()}\n    `).join('');

function stylesheetFirst(html: string, bundle?: Bundle): string {
  const links = html.match(stylesheetLink);
  const withoutLinks = html.replace(stylesheetLink, '');
  const at = withoutLinks.search(moduleScript);
  if (!links || at < 0) return html;
  const scriptEnd = withoutLinks.indexOf('</script>', at) + '</script>'.length;
  return (
    withoutLinks.slice(0, at) +
    lines([...fontPreloads(bundle, [loadingTextFont]), ...links]) +
    withoutLinks.slice(at, scriptEnd) +
    (bundle ? `\n    ${lines([...fontPreloads(bundle, firstScreenFonts), ...appStylesPreload(bundle)]).trimEnd()}` : '') +
    withoutLinks.slice(scriptEnd)
  );
}
