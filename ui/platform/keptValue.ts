/**
 * A value kept at module level for as long as what it is made from is the same (each input compared with
 * Object.is). Unlike useMemo's, it outlives the component: a view shown again, or one whose values were
 * worked out ahead while the page was idle, finds them made. One value a slot, for the one view that shows it.
 *
 * @example
 *   const windowsSlot = keptSlot<BuildWindow[]>();
 *   kept(windowsSlot, [plan], () => buildWindows(plan)) === kept(windowsSlot, [plan], () => buildWindows(plan))
 */
export interface KeptSlot<T> {
  inputs: readonly unknown[] | null;
  value: T | undefined;
}

export function keptSlot<T>(): KeptSlot<T> {
  return { inputs: null, value: undefined };
}

export function kept<T>(slot: KeptSlot<T>, inputs: readonly unknown[], make: () => T): T {
  const same = slot.inputs !== null && slot.inputs.length === inputs.length && slot.inputs.every((input, index) => Object.is(input, inputs[index]));
  if (!same) {
    slot.value = make();
    slot.inputs = inputs;
  }
  return slot.value as T;
}
