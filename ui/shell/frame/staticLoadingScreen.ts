import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import type { Plugin } from 'vite';
import { LoadingScreen } from './LoadingScreen';

const emptyRoot = '<div id="root"></div>';
const stylesheetLink = /\s*<link rel="stylesheet"[^>]*>/g;
const moduleScript = /<script type="module"/;

/**
 * The loading screen written into index.html at build time, so the window's first frame shows it while the
 * bundle is still being read; React replaces it when the root first renders. It is the LoadingScreen
 * component itself, so the two never differ. Its stylesheet (the first frame's, small: the rest of the styles
 * comes with the app) goes before the script, so that first frame already has the theme's colours.
 */
export function staticLoadingScreen(): Plugin {
  return {
    name: 'paceloom-static-loading-screen',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        if (!html.includes(emptyRoot)) throw new Error('index.html has no empty root to fill');
        const filled = html.replace(emptyRoot, `<div id="root">${renderToStaticMarkup(createElement(LoadingScreen))}</div>`);
        return stylesheetFirst(filled);
      },
    },
  };
}

function stylesheetFirst(html: string): string {
  const links = html.match(stylesheetLink);
  const withoutLinks = html.replace(stylesheetLink, '');
  const at = withoutLinks.search(moduleScript);
  if (!links || at < 0) return html;
  const linkLines = links.map((link) => `${link.trim()}\n    `).join('');
  return `${withoutLinks.slice(0, at)}${linkLines}${withoutLinks.slice(at)}`;
}
