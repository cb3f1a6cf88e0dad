import { Fragment, type ReactNode } from 'react';

/** The parts that are present, separated by " · " (a source line without a link starts with its date). */
export function DotSeparated({ parts }: { parts: readonly ReactNode[] }) {
  const present = parts.filter((part) => part !== null && part !== undefined && part !== false && part !== '');
  return (
    <>
      {present.map((part, i) => (
        <Fragment key={i}>
          {i > 0 && ' · '}
          {part}
        </Fragment>
      ))}
    </>
  );
}
