/**
 * The model each named chart last drew and what it drew it from. A view shown again hands its charts new
 * arrays that hold the same values: comparing them value by value costs a small part of working the
 * geometry out again, which a long history makes the bulk of a chart's render.
 *
 * @example
 *   const model = modelPerChart(sameInput, compute); model('Load', input) === model('Load', { ...input })
 */
export function modelPerChart<Input, Model>(same: (a: Input, b: Input) => boolean, compute: (input: Input) => Model) {
  const last = new Map<string, { input: Input; model: Model }>();
  return (name: string, input: Input): Model => {
    const kept = last.get(name);
    if (kept && same(kept.input, input)) return kept.model;
    const model = compute(input);
    last.set(name, { input, model });
    return model;
  };
}

/** Both missing, or the same length with the same value at every index. */
export function sameItems(a: readonly unknown[] | undefined, b: readonly unknown[] | undefined): boolean {
  if (a === b) return true;
  if (!a || !b || a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (!Object.is(a[i], b[i])) return false;
  return true;
}
