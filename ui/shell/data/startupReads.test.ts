import { afterEach, expect, it, vi } from 'vitest';
import { createCommands } from '../../engine/commands/commands';
import { makeHealthDay } from '../../engine/recovery/healthFixtures';
import { askEarly, invoke } from '../../platform/ipc';
import { installFakeCore } from '../../testing/fakeCore';
import { runMetricsPass } from '../metrics/metricsPass';
import { loadAppData } from './appData';
import { startupReads } from './startupReads';

const today = '2026-03-02';
const rested = makeHealthDay('2026-03-01', { restingHr: 48 });

afterEach(() => vi.unstubAllGlobals());

it('the first full reload and the first metrics pass take every answer asked for as the page started, and ask for none again', async () => {
  const core = installFakeCore({ ignored: ['finding-1'], health: [rested] });

  for (const [command, args] of startupReads(today)) askEarly(command, args);
  const early = core.calls.map(({ command, args }) => `${command} ${JSON.stringify(args)}`);
  const { data } = await loadAppData(createCommands(invoke), today);
  const pass = { activities: data.activities ?? [], today, windowDays: 460, stored: data.storedMetrics };
  await runMetricsPass(createCommands(invoke), pass, { cancelled: false }, () => undefined);

  expect(core.calls).toHaveLength(early.length);
  expect(early).toContain('list_health {"from":"2024-03-01"}');
  expect(data.ignored).toEqual(new Set(['finding-1']));
  expect(data.health).toEqual([rested]);
  // A later reload asks the core again.
  await loadAppData(createCommands(invoke), today);
  await runMetricsPass(createCommands(invoke), pass, { cancelled: false }, () => undefined);
  expect(core.calls).toHaveLength(2 * early.length);
});
