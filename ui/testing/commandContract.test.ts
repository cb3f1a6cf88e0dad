// Every command the page may send is written down in four places: the native command table, the native
// test that pins that table, the page's command map, and the fake core the page's tests run against. A
// command added, renamed or given another argument in one of them alone compiles and passes every other
// test, so this one reads each place as written and holds them equal.
import { describe, expect, it } from 'vitest';
import nativeTableSource from '../../src/lib/command_table.cpp?raw';
import nativeTableTestSource from '../../tests/native/lib/dispatch_test.cpp?raw';
import pageCommandsSource from '../engine/commands/commands.ts?raw';
import { installFakeCore } from './fakeCore';
import fakeCoreSource from './fakeCore.ts?raw';

/** Command name → its argument keys, in order. */
type Contract = Record<string, string[]>;

const keysIn = (list: string | undefined, key: RegExp) => [...(list ?? '').matchAll(key)].map(([, name]) => name);
const quotedKeys = (list: string | undefined) => keysIn(list, /"(\w+)"/g);

function contract(text: string, row: RegExp, keys: (list: string | undefined) => string[]): Contract {
  return Object.fromEntries([...text.matchAll(row)].map(([, name, list]) => [name, keys(list)]));
}

function section(text: string, start: string, end: string): string {
  const from = text.indexOf(start);
  const to = text.indexOf(end, from);
  if (from < 0 || to < 0) throw new Error(`no section from "${start}" to "${end}"`);
  return text.slice(from, to);
}

const nativeTable = contract(
  section(nativeTableSource, 'kCommands[] = {', '};'),
  /_command<[\w:]+>\("(\w+)"(?:, \{([^}]*)\})?\)/g,
  quotedKeys,
);

const nativeTableTest = contract(
  section(nativeTableTestSource, 'IsTheContractThePageCalls', 'command_table()'),
  /\{"(\w+)", [OA], \{([^}]*)\}\}/g,
  quotedKeys,
);

// `name: [None, …]` or `name: [{ key: type; other?: type }, …]`, one per line of the interface.
const pageCommandMap = contract(
  section(pageCommandsSource, 'export interface CommandMap {', '\n}'),
  /^\s+(\w+): \[(?:None|\{([^}]*)\})/gm,
  (list) => keysIn(list, /(\w+)\??:/g),
);

// Whole-plan writes the core offers and the page has no use for: it writes records, alone or as one plan change.
const coreOnly = ['replace_plan', 'seed_plan_once'];
const pageCommands = Object.fromEntries(Object.entries(nativeTable).filter(([name]) => !coreOnly.includes(name)));

const fakeCoreNames = [...fakeCoreSource.matchAll(/case '(\w+)':/g)].map(([, name]) => name);

describe('the command contract', () => {
  it('reads every command from the native table', () => {
    // A pattern that stopped matching would compare empty lists and pass.
    expect(Object.keys(nativeTable).length).toBeGreaterThan(30);
  });

  it('the native test of the table names the same commands with the same argument keys', () => {
    expect(nativeTableTest).toEqual(nativeTable);
  });

  it("the page's command map names the core's commands with the same argument keys", () => {
    expect(pageCommandMap).toEqual(pageCommands);
  });

  it('the fake core knows only commands the page sends', () => {
    expect(fakeCoreNames.filter((name) => !(name in pageCommands))).toEqual([]);
  });

  it('the fake core answers every command the page sends', async () => {
    installFakeCore();
    const unknown: string[] = [];
    for (const name of Object.keys(pageCommands)) {
      const response = await fetch(`ipc://localhost/${name}`, { method: 'POST', body: '{}' });
      if ((await response.text()).includes('unknown command')) unknown.push(name);
    }
    expect(unknown).toEqual([]);
  });
});
