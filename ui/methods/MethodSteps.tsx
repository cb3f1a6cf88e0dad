import type { MethodStep } from './types';

/** A card's steps or limits; an item with points gets its own sub-list and the sentence after it. */
export function MethodSteps({ steps, numbered }: { steps: readonly MethodStep[]; numbered: boolean }) {
  const List = numbered ? 'ol' : 'ul';
  return (
    <List className="method-steps">
      {steps.map((step, i) =>
        typeof step === 'string' ? (
          <li key={i}>{step}</li>
        ) : (
          <li key={i}>
            {step.text}
            <ul>
              {step.points.map((point, j) => (
                <li key={j}>{point}</li>
              ))}
            </ul>
            {step.after && <p>{step.after}</p>}
          </li>
        ),
      )}
    </List>
  );
}
