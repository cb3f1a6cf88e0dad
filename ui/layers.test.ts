// The page is built in layers, each importing only from the ones below it: the engine (pure training
// logic), the platform (the bridge to the native core, its commands and services, page events, shared widgets
// and hooks), the methods, the charts, the views, and on top the shell, the root that mounts the views. A view
// uses another view only through that view's public module (its index.ts), and so does the root; what several
// views share lives in views/shared. Test support (ui/testing) serves the tests of every layer and no
// production file.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const uiDir = fileURLToPath(new URL('.', import.meta.url));
const layers = ['engine', 'platform', 'methods', 'charts', 'views', 'shell'] as const;
const topLevelFiles = ['main.tsx', 'vite.config.ts', 'vitest.setup.ts', 'vitest.setup.test.tsx', 'layers.test.ts'];

function* sourceFiles(folder: string): Generator<string> {
  for (const entry of readdirSync(folder)) {
    if (entry === 'node_modules' || entry === 'dist' || entry === 'bench') continue;
    const path = join(folder, entry);
    if (statSync(path).isDirectory()) yield* sourceFiles(path);
    else if (/\.tsx?$/.test(entry)) yield relative(uiDir, path);
  }
}

/** The ui-relative paths a file imports (static, dynamic, re-exports and test mocks). */
function importedPaths(file: string, source: string): string[] {
  const specifiers = [...source.matchAll(/(?:\bfrom|\bimport|\bmock|\bimportActual)\s*\(?\s*['"](\.{1,2}\/[^'"?]*)/g)];
  return specifiers.map(([, specifier]) => relative(uiDir, resolve(uiDir, dirname(file), specifier)));
}

const isTest = (file: string) => /\.test\.tsx?$/.test(file);
const layerOf = (path: string) => layers.indexOf(path.split('/')[0] as (typeof layers)[number]);
const viewOf = (path: string) => (path.startsWith('views/') ? path.split('/')[1] : null);
const isPublicModule = (path: string) => /^views\/[^/]+(\/index)?$/.test(path.replace(/\.tsx?$/, ''));

/** Why `file` may not import `target`, or null when the import keeps the layers' direction. */
function layerFault(file: string, target: string): string | null {
  if (target.startsWith('..') || target.startsWith('assets/')) return null;
  if (target.startsWith('testing/')) return isTest(file) || file.startsWith('testing/') ? null : 'test support in production code';
  const from = file.startsWith('testing/') ? layerOf('platform') : layerOf(file);
  const to = layerOf(target);
  if (from < 0) return null;
  if (to < 0) return `an import of ${target}, which belongs to no layer`;
  if (to > from && !isTest(file)) return `an import upwards, from ${layers[from]} into ${layers[to]}`;
  const fromView = viewOf(file);
  const toView = viewOf(target);
  if (toView && toView !== 'shared' && toView !== fromView && !isPublicModule(target)) {
    return `an import into the internals of the ${toView} view`;
  }
  return null;
}

describe('the page’s layers', () => {
  it.each([
    ['engine/week/x.ts', 'platform/ipc', 'upwards'],
    ['platform/commands.ts', 'views/week/index', 'upwards'],
    ['charts/Tile.tsx', 'methods/MethodLink', null],
    ['methods/MethodLink.tsx', 'charts/Tile', 'upwards'],
    ['views/macro/X.tsx', 'views/season/phases', 'internals of the season view'],
    ['views/macro/X.tsx', 'views/share/index', null],
    ['views/macro/X.tsx', 'views/share', null],
    ['views/macro/X.tsx', 'views/shared/phases', null],
    ['shell/CurrentView.tsx', 'views/week/WeekView', 'internals of the week view'],
    ['shell/CurrentView.tsx', 'views/week/index', null],
    ['views/week/X.tsx', 'testing/fakeCore', 'test support'],
    ['views/week/X.test.tsx', 'testing/fakeCore', null],
    ['testing/fakeCore.ts', 'shell/App', 'upwards'],
    ['views/macro/MacroPlanView.test.tsx', 'shell/App', null],
    ['shell/App.test.tsx', 'views/week/WeekView', 'internals of the week view'],
  ])('%s importing %s: %s', (file, target, fault) => {
    const found = layerFault(file, target);
    if (fault === null) expect(found).toBeNull();
    else expect(found).toContain(fault);
  });

  it('holds for every file of the page', () => {
    const faults: string[] = [];
    const files = [...sourceFiles(uiDir)].filter((file) => !topLevelFiles.includes(file));
    for (const file of files) {
      if (file.startsWith('assets/')) continue;
      if (layerOf(file) < 0 && !file.startsWith('testing/')) faults.push(`${file}: a file outside the layers`);
      for (const target of importedPaths(file, readFileSync(join(uiDir, file), 'utf8'))) {
        const fault = layerFault(file, target);
        if (fault) faults.push(`${file}: ${fault}`);
      }
    }
    expect(faults).toEqual([]);
  });
});
