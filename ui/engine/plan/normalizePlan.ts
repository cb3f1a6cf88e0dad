/**
 * The plan as `get_plan` answers it, made ready for the plan model: every block gets an `overrides` map,
 * keyed by the plain week index ("03" and "3" name the same week).
 */
import type { Block, Plan } from '../types';

function weekIndexKey(key: string): string | null {
  const trimmed = key.trim();
  return /^\d+$/.test(trimmed) ? String(Number(trimmed)) : null;
}

export function normalizeOverrides(overrides: Block['overrides'] | null | undefined): Block['overrides'] {
  const result: Block['overrides'] = {};
  for (const [key, km] of Object.entries(overrides ?? {})) {
    const index = weekIndexKey(key);
    // A key that names no week index can never be looked up; it is dropped rather than kept as noise.
    if (index !== null) result[index] = km;
  }
  return result;
}

export function normalizePlan(plan: Plan): Plan {
  return { ...plan, blocks: plan.blocks.map((block) => ({ ...block, overrides: normalizeOverrides(block.overrides) })) };
}
