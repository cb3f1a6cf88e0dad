// The window's first frame is styled by firstFrame.css alone: the rest of the styles arrives with the app. So
// the loading screen must look whole with that sheet, and the same once the rest comes in.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { LoadingScreen } from '../shell/frame/LoadingScreen';

const assetsDir = fileURLToPath(new URL('.', import.meta.url));
const firstFrameSheet = 'firstFrame.css';
const read = (name: string) => readFileSync(join(assetsDir, name), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

/** The selectors of a sheet's rules, one per comma-separated entry (keyframe steps included). */
function selectorsOf(css: string): string[] {
  return [...css.matchAll(/([^{}]*)\{[^{}]*\}/g)].flatMap(([, head]) => head.split(',').map((part) => part.trim()));
}

const classesIn = (text: string) => [...text.matchAll(/\.(-?[a-z][\w-]*)/gi)].map(([, name]) => name);

const loadingClasses = new Set(
  [...renderToStaticMarkup(createElement(LoadingScreen)).matchAll(/class="([^"]*)"/g)].flatMap(([, names]) =>
    names.split(/\s+/),
  ),
);

describe('the first frame’s stylesheet', () => {
  const firstFrame = read(firstFrameSheet);

  it('styles every class of the loading screen', () => {
    const styled = new Set(selectorsOf(firstFrame).flatMap(classesIn));
    expect([...loadingClasses].filter((name) => !styled.has(name))).toEqual([]);
  });

  it('leaves no rule for the loading screen alone to a sheet read after the first frame', () => {
    const laterSheets = readdirSync(assetsDir).filter((name) => name.endsWith('.css') && name !== firstFrameSheet);
    const offences = laterSheets.flatMap((name) =>
      selectorsOf(read(name))
        .filter((selector) => {
          const classes = classesIn(selector);
          return classes.length > 0 && classes.every((name) => loadingClasses.has(name));
        })
        .map((selector) => `${name}: ${selector}`),
    );
    expect(offences).toEqual([]);
  });

  it('declares every variable it reads', () => {
    const declared = new Set([...firstFrame.matchAll(/(--[\w-]+)\s*:/g)].map(([, name]) => name));
    const used = new Set([...firstFrame.matchAll(/var\((--[\w-]+)/g)].map(([, name]) => name));
    expect([...used].filter((name) => !declared.has(name))).toEqual([]);
  });
});
