import type { Choice } from './blockChoices';

interface ChoiceSelectProps<T extends string | number> {
  ariaLabel: string;
  value: T;
  choices: readonly Choice<T>[];
  onChoose: (value: T) => void;
  disabled?: boolean;
}

/** A drop-down over a choice table; the chosen entry's own value comes back, numbers as numbers. */
export function ChoiceSelect<T extends string | number>({ ariaLabel, value, choices, onChoose, disabled }: ChoiceSelectProps<T>) {
  return (
    <select
      aria-label={ariaLabel}
      value={String(value)}
      disabled={disabled}
      onChange={(event) => {
        const chosen = choices.find((choice) => String(choice.value) === event.target.value);
        if (chosen) onChoose(chosen.value);
      }}
    >
      {choices.map((choice) => (
        <option key={String(choice.value)} value={String(choice.value)}>
          {choice.label}
        </option>
      ))}
    </select>
  );
}
